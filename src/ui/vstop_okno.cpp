/*
 * Lays out the entry window and keeps it in step with the core's fields. Typing goes through
 * Povezi into the core, button clicks go through Dogodek, and after each event Prikazi copies the
 * core's texts and control states back into the widgets. Showing or activating the window queues
 * FormActivate, which runs from the event loop and not while another event of this window is in
 * progress.
 */
#include "vstop_okno.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/tvstop.h"
#include "besedilo.h"
#include "pisave.h"
#include "varno.h"

namespace kelmor::ui {
namespace {

// A field that only displays: it takes no typing and no focus, so Tab and focusNextChild pass over
// it.
QLineEdit* PrikaznoPolje(const char* ime, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(ime));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(236, 233, 216); }"));
  return e;
}

QLineEdit* VnosnoPolje(const char* ime, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(ime));
  e->setMinimumWidth(420);
  return e;
}

QPushButton* Gumb(const char* ime, const char* napis, QWidget* parent) {
  auto* b = new QPushButton(T(napis), parent);
  b->setObjectName(QString::fromLatin1(ime));
  b->setFont(Pisave::SansKrepka(11));
  b->setMinimumHeight(34);
  // Enter presses the focused button, as Space does.
  b->setAutoDefault(true);
  return b;
}

// A user's edit goes into the core's field text once the core accepts it; a refused edit
// (a character the files cannot hold) leaves the field as it was.
void Povezi(QLineEdit* e, TVSTOP& vstop, std::string& polje) {
  // textEdited fires for the user's typing but not for setText, so neither the restoring below nor
  // Nastavi comes back here. The lambda keeps references to the core and its string, which must
  // outlive the field.
  QObject::connect(e, &QLineEdit::textEdited, e, [e, &vstop, &polje](const QString& t) {
    if (vstop.VnosPonudnika(polje, t.toStdString())) return;
    // Puts the cursor back where it was before a single refused character. Typing one after "ab"
    // in "abc" leaves the cursor at 3; it returns to 2, within the restored text's length of 3.
    // The limits keep it from 0 to the end of the text when more was pasted.
    const int kazalec = std::max(0, e->cursorPosition() - 1);
    e->setText(Q(polje));
    e->setCursorPosition(std::min(kazalec, static_cast<int>(e->text().size())));
  });
}

void Nastavi(QLineEdit* e, const std::string& besedilo) {
  const QString t = Q(besedilo);
  // setText moves the cursor to the end and clears the undo history, so a field that already shows
  // the text is left alone.
  if (e->text() != t) e->setText(t);
}

}  // namespace

VstopOkno::VstopOkno(TVSTOP& vstop, Zaslon& zaslon, QWidget* parent)
    : QWidget(parent), m_vstop(vstop), m_zaslon(zaslon) {
  setObjectName(QStringLiteral("VSTOP"));
  setWindowTitle(QStringLiteral("KELMOR"));
  setFont(Pisave::Sans(11));

  auto* zgoraj = new QFrame(this);
  zgoraj->setObjectName(QStringLiteral("PanelZgoraj"));
  zgoraj->setFrameShape(QFrame::StyledPanel);
  m_naziv = PrikaznoPolje("Edit_NazivKelmora", zgoraj);
  m_naziv->setFont(Pisave::SansKrepka(12));
  m_od = PrikaznoPolje("V_OD", zgoraj);
  m_do = PrikaznoPolje("V_DO", zgoraj);
  m_zak = PrikaznoPolje("Edit_Zak", zgoraj);
  m_ver = PrikaznoPolje("Edit_Ver", zgoraj);
  auto* zg = new QGridLayout(zgoraj);
  zg->addWidget(m_naziv, 0, 0, 1, 4);
  zg->addWidget(new QLabel(T("Rok za oddajo ponudbe"), zgoraj), 1, 0);
  zg->addWidget(m_od, 1, 1);
  zg->addWidget(new QLabel(T("do"), zgoraj), 1, 2, Qt::AlignRight);
  zg->addWidget(m_do, 1, 3);
  zg->addWidget(new QLabel(T("Zaključeno"), zgoraj), 2, 0);
  zg->addWidget(m_zak, 2, 1);
  zg->addWidget(new QLabel(T("Verzija"), zgoraj), 2, 2, Qt::AlignRight);
  zg->addWidget(m_ver, 2, 3);
  // The two value columns share the spare width equally; the label columns stay as narrow as their
  // texts.
  zg->setColumnStretch(1, 1);
  zg->setColumnStretch(3, 1);

  auto* ponudnik = new QFrame(this);
  ponudnik->setFrameShape(QFrame::StyledPanel);
  m_firma = VnosnoPolje("Edit_NAZIV", ponudnik);
  m_ds = VnosnoPolje("Edit_DS", ponudnik);
  m_kontakt = VnosnoPolje("Edit_KONTAKT", ponudnik);
  m_bazaGumb = Gumb("SBBaza", "IzberiPonudnika", ponudnik);
  auto* pg = new QGridLayout(ponudnik);
  pg->addWidget(new QLabel(T("Naziv ponudnika"), ponudnik), 0, 0);
  pg->addWidget(m_firma, 0, 1);
  pg->addWidget(new QLabel(T("D.Š. ponudnika"), ponudnik), 1, 0);
  pg->addWidget(m_ds, 1, 1);
  pg->addWidget(new QLabel(T("Kontakt ponudnika"), ponudnik), 2, 0);
  pg->addWidget(m_kontakt, 2, 1);
  pg->addWidget(m_bazaGumb, 3, 1, Qt::AlignLeft);
  // The institution's "Zaščiti XLS"; no macro memo: the protection writes no macros.
  m_zascitiGumb = Gumb("Button1", "Zaščiti XLS", ponudnik);
  // Shares its grid cell with the bidder button, one aligned left and the other right; Prikazi
  // shows or hides each on its own.
  pg->addWidget(m_zascitiGumb, 3, 1, Qt::AlignRight);
  // Each field is tied to the same core string that Prikazi reads back. A new input field needs
  // both, or its text will drift from the core's.
  Povezi(m_firma, m_vstop, m_vstop.Edit_NAZIV);
  Povezi(m_ds, m_vstop, m_vstop.Edit_DS);
  Povezi(m_kontakt, m_vstop, m_vstop.Edit_KONTAKT);
  // Enter in a bidder field goes on to the next control; it never enters by itself.
  for (QLineEdit* e : {m_firma, m_ds, m_kontakt})
    connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

  m_vstopGumb = Gumb("BitBtn1", "VSTOP V PODATKE KELMORA", this);
  m_zakGumb = Gumb("BBZak", "ZAKLJUČI VNOS (konec popravkov)", this);
  m_izstopGumb = Gumb("BitBtn2", "IZSTOP IZ PROGRAMA", this);
  auto* gumbi = new QHBoxLayout;
  gumbi->addWidget(m_vstopGumb);
  gumbi->addWidget(m_zakGumb);
  gumbi->addWidget(m_izstopGumb);

  auto* vse = new QVBoxLayout(this);
  vse->addWidget(zgoraj);
  vse->addWidget(ponudnik);
  vse->addLayout(gumbi);
  // The window cannot be made smaller than its contents need, also after Prikazi shows a hidden
  // button.
  vse->setSizeConstraint(QLayout::SetMinimumSize);

  connect(m_vstopGumb, &QPushButton::clicked, this,
          [this] { Dogodek([this] { m_vstop.BitBtn1Click(); }); });
  connect(m_zakGumb, &QPushButton::clicked, this,
          [this] { Dogodek([this] { m_vstop.BBZakClick(); }); });
  connect(m_izstopGumb, &QPushButton::clicked, this,
          [this] { Dogodek([this] { m_vstop.BitBtn2Click(); }); });
  connect(m_bazaGumb, &QPushButton::clicked, this,
          [this] { Dogodek([this] { m_vstop.SBBazaClick(); }); });
  connect(m_zascitiGumb, &QPushButton::clicked, this,
          [this] { Dogodek([this] { m_vstop.Button1Click(); }); });
  // The cancel button: Escape leaves the program.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Goes through the button's click, so Escape takes the same path through Dogodek as the mouse.
  connect(esc, &QShortcut::activated, m_izstopGumb, &QPushButton::click);

  // Fills the widgets from the core at once, before the first event has run.
  Prikazi();
}

void VstopOkno::Prikazi() {
  Nastavi(m_naziv, m_vstop.Edit_NazivKelmora);
  Nastavi(m_od, m_vstop.V_OD);
  Nastavi(m_do, m_vstop.V_DO);
  Nastavi(m_zak, m_vstop.Edit_Zak);
  Nastavi(m_ver, m_vstop.Edit_Ver);
  Nastavi(m_firma, m_vstop.Edit_NAZIV);
  Nastavi(m_ds, m_vstop.Edit_DS);
  Nastavi(m_kontakt, m_vstop.Edit_KONTAKT);
  // The three bidder fields are enabled or disabled together by one flag of the core.
  for (QLineEdit* e : {m_firma, m_ds, m_kontakt}) e->setEnabled(m_vstop.PoljaPonudnikaOmogocena);
  m_zakGumb->setEnabled(m_vstop.BBZakOmogocen);
  m_bazaGumb->setVisible(m_vstop.SBBazaViden);
  m_zascitiGumb->setVisible(m_vstop.Button1Viden);
}

void VstopOkno::Dogodek(const std::function<void()>& handler) {
  // A counter rather than a flag, because a handler can open a message box whose loop delivers
  // further events to this window. Activation stays blocked until the outermost event has ended.
  ++m_vDogodku;
  Varno(m_zaslon, handler);
  --m_vDogodku;
  // Runs after a failed handler too, since the handler may have changed part of the core's state
  // before it failed.
  Prikazi();
}

bool VstopOkno::event(QEvent* e) {
  // Coming back from another window activates this one again, so FormActivate can run many times
  // in the window's life.
  if (e->type() == QEvent::WindowActivate) Aktiviraj();
  return QWidget::event(e);
}

void VstopOkno::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Showing the window usually brings an activation as well; the waiting flag in Aktiviraj merges
  // the two into one call. Without a window manager the activation may not come, and this call
  // still starts the loading.
  Aktiviraj();
}

void VstopOkno::Aktiviraj() {
  // After the window has painted itself, so that it is visible while the bases load.
  if (m_aktivacijaCaka) return;
  m_aktivacijaCaka = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the checks and the handler, so that a later activation can queue a new call
    // even when this one is dropped.
    m_aktivacijaCaka = false;
    // Checked when the timer fires, not when it was set: by then an event may have opened a
    // message box, or the window may have been hidden. The activation is then dropped, not
    // postponed.
    if (m_vDogodku > 0 || !isVisible()) return;
    Dogodek([this] { m_vstop.FormActivate(); });
  });
}

}  // namespace kelmor::ui
