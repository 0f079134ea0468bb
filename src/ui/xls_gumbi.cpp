#include "xls_gumbi.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include "besedilo.h"
#include "data/cp1250.h"
#include "data/zaslon.h"
#include "delaj_okno.h"
#include "gumb.h"
#include "mreza_pogled.h"
#include "pisave.h"
#include "program/kelmor.h"

namespace kelmor::ui {
namespace {

// The printout is a Slovenian offer: its numbers must read 1.234,50 whatever the locale the
// program runs in. The document locale is a setting of the converter's profile; a locale in the
// environment would not do (one that is not installed breaks non-ASCII file names).
bool NastaviJezikProfila(const QString& profil) {
  const QString pot = profil + QStringLiteral("/user/registrymodifications.xcu");
  const QByteArray nastavitev =
      "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" "
      "oor:op=\"fuse\"><value>sl-SI</value></prop></item>\n";
  const QByteArray konec = "</oor:items>";
  QFile f(pot);
  QByteArray xml;
  if (f.exists()) {
    if (!f.open(QIODevice::ReadOnly)) return false;
    xml = f.readAll();
    f.close();
    if (xml.contains("ooSetupSystemLocale")) return true;
    const qsizetype i = xml.lastIndexOf(konec);
    if (i < 0) return false;
    xml.insert(i, nastavitev);
  } else {
    xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
        "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
        nastavitev + konec + "\n";
  }
  if (!QDir().mkpath(profil + QStringLiteral("/user"))) return false;
  QSaveFile izhod(pot);
  return izhod.open(QIODevice::WriteOnly) && izhod.write(xml) == xml.size() && izhod.commit();
}

}  // namespace

QtPdfIzpis::QtPdfIzpis(Zaslon& zaslon, QString program, QObject* parent)
    : QObject(parent),
      m_zaslon(zaslon),
      m_program(program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("soffice"))
                                  : std::move(program)) {}

QtPdfIzpis::~QtPdfIzpis() {
  if (m_proces) {
    m_proces->disconnect(this);
    m_proces->kill();
    m_proces->waitForFinished(2000);
  }
}

void QtPdfIzpis::Shrani(const std::string& xlsx) {
  if (!Na()) return;
  m_vrsta << QString::fromStdString(xlsx);
  if (!m_proces) naslednji();
}

void QtPdfIzpis::naslednji() {
  if (m_vrsta.isEmpty()) return;
  m_xlsx = m_vrsta.takeFirst();
  const QFileInfo f(m_xlsx);
  m_pdf = f.absolutePath() + QLatin1Char('/') + f.completeBaseName() + QStringLiteral(".pdf");
  // An old PDF must not pass for this offer's when the conversion fails.
  if (QFileInfo::exists(m_pdf) && !QFile::remove(m_pdf)) {
    konec(false, T("stare datoteke ni mogoče izbrisati"));
    return;
  }
  // A profile of its own: a LibreOffice the user has open would take the job and drop it. It
  // lives in the user's own cache: a fixed name in the shared /tmp could be made first by
  // another user, with settings of theirs.
  const QString profil = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                         QStringLiteral("/kelmor/pdf-profil");
  if (!NastaviJezikProfila(profil)) {
    konec(false, T("nastavitev jezika v ") + profil + T(" ni mogoča"));
    return;
  }
  m_proces = new QProcess(this);
  m_proces->setProcessChannelMode(QProcess::MergedChannels);
  connect(m_proces, &QProcess::finished, this, [this](int koda, QProcess::ExitStatus status) {
    const bool uspeh = status == QProcess::NormalExit && koda == 0 && QFileInfo(m_pdf).size() > 0;
    const QString izpis = QString::fromLocal8Bit(m_proces->readAll()).trimmed();
    konec(uspeh, izpis.isEmpty() ? T("izhodna koda ") + QString::number(koda) : izpis);
  });
  connect(m_proces, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) konec(false, m_proces->errorString());
  });
  m_proces->start(
      m_program,
      {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profil).toString(),
       QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
       QStringLiteral("pdf"), QStringLiteral("--outdir"), f.absolutePath(), m_xlsx});
}

void QtPdfIzpis::konec(bool uspeh, const QString& razlog) {
  if (m_proces) {
    m_proces->disconnect(this);
    m_proces->deleteLater();
    m_proces = nullptr;
  }
  const QString pdf = m_pdf;
  if (!uspeh)
    m_zaslon.Sporocilo(cp1250::fromUtf8("PDF datoteke " + pdf.toStdString() +
                                        " ni bilo mogoče shraniti (" + razlog.toStdString() +
                                        ")."));
  emit koncano(pdf, uspeh);
  naslednji();
}

XlsGumbi::XlsGumbi(DelajOkno& okno, KELMOR& kelmor, Zaslon& zaslon, QBoxLayout* trak)
    : QObject(&okno), m_okno(okno), m_kelmor(kelmor), m_zaslon(zaslon) {
  QWidget* stars = trak->parentWidget() ? trak->parentWidget() : &okno;
  auto* prenos = Gumb("SpeedButton33", "Prenos v XLS", stars);
  auto* razclenjeno = Gumb("SpeedButton35", "Izpis PONUDBE Razčlenjeno", stars);
  m_rekap = Gumb("SpeedButton32", "Izpis PONUDBE Rekapitulacija", stars);
  trak->addSpacing(8);
  for (QPushButton* b : {prenos, razclenjeno, m_rekap}) trak->addWidget(b);
  connect(prenos, &QPushButton::clicked, this, [this] { Klik(&PrenosXls::SpeedButton6Click); });
  connect(razclenjeno, &QPushButton::clicked, this,
          [this] { Klik(&PrenosXls::SpeedButton18Click); });
  connect(m_rekap, &QPushButton::clicked, this, [this] { Klik(&PrenosXls::SpeedButton32Click); });
  m_pdf = new QtPdfIzpis(zaslon, {}, this);
  m_kelmor.Xls().NastaviPdf(m_pdf);
}

XlsGumbi::~XlsGumbi() { m_kelmor.Xls().NastaviPdf(nullptr); }

void XlsGumbi::Prikazi() { m_rekap->setVisible(m_kelmor.Delaj().SpeedButton32Viden); }

void XlsGumbi::Klik(void (PrenosXls::*ukaz)()) {
  // The open editor's text belongs to the grid the workbook is made from.
  m_okno.Mreza().ShraniUrejanje();
  m_okno.Dogodek([this, ukaz] {
    Zaposlenost z(m_zaslon);
    (m_kelmor.Xls().*ukaz)();
  });
}

}  // namespace kelmor::ui
