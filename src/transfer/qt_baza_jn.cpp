/*
 * Implements the database interface on a named Qt Sql connection. Odpri opens it and derives the
 * SQL dialect from the server that answered. Statements with values are prepared once and kept by
 * their text, so the repeated position insert is not prepared for each row; statements without
 * values run directly. Izvedi and Vstavi copy out what they need and then finish the query, which
 * leaves it ready for the next binding. Qt errors become NapakaBazeJN, except in Preklici.
 */
#include "transfer/qt_baza_jn.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <atomic>
#include <unordered_map>

namespace kelmor {
namespace {

QString Q(const std::string& t) { return QString::fromStdString(t); }

// When the driver gives no text, its native code in parentheses stands in, so the message is never
// blank and ZahtevaGeslo can still recognise a code.
std::string Napaka(const QSqlError& e) {
  std::string t = e.text().toStdString();
  if (t.empty()) t = "(" + e.nativeErrorCode().toStdString() + ")";
  return t;
}

QVariant Vezava(const VrednostJN& v) {
  switch (v.vrsta) {
    case VrednostJN::Vrsta::Null:
      // A null that still carries the text type, so the driver has a type to bind.
      return QVariant(QMetaType(QMetaType::QString));
    case VrednostJN::Vrsta::Besedilo:
    case VrednostJN::Vrsta::Stevilo:
      // A number as its decimal text: the server converts it exactly, no binary rounding.
      break;
  }
  return QVariant(Q(v.besedilo));
}

}  // namespace

// Holds the connection together with the queries that use it; the queries have to be released
// before the connection is removed.
struct QtBazaJN::Zasebno {
  QString ime;
  QSqlDatabase db;
  NarecjeJN narecje = NarecjeJN::SQLite;
  std::unordered_map<std::string, QSqlQuery> pripravljeni;
  // A member rather than a local, because Izvedi returns a reference to it.
  QSqlQuery neposredni;

  QSqlQuery& Pripravi(const std::string& sql) {
    auto it = pripravljeni.find(sql);
    if (it != pripravljeni.end()) return it->second;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Thrown before the query is stored, so a statement that failed to prepare is tried afresh
    // next time.
    if (!q.prepare(Q(sql))) throw NapakaBazeJN(Napaka(q.lastError()));
    return pripravljeni.emplace(sql, std::move(q)).first->second;
  }

  QSqlQuery& Izvedi(const std::string& sql, const std::vector<VrednostJN>& v) {
    // Statements without values (DDL, SET) are run as they are: PostgreSQL prepares no DDL.
    if (v.empty()) {
      neposredni = QSqlQuery(db);
      neposredni.setForwardOnly(true);
      if (!neposredni.exec(Q(sql))) throw NapakaBazeJN(Napaka(neposredni.lastError()));
      return neposredni;
    }
    QSqlQuery& q = Pripravi(sql);
    // Placeholders are bound by position from 0, so the values must come in the order of the "?"
    // marks.
    for (size_t i = 0; i < v.size(); ++i) q.bindValue(static_cast<int>(i), Vezava(v[i]));
    if (!q.exec()) {
      // The error text is taken before finish(), and the cached query is released so that it can
      // be used again.
      const std::string t = Napaka(q.lastError());
      q.finish();
      throw NapakaBazeJN(t);
    }
    return q;
  }
};

std::unique_ptr<QtBazaJN> QtBazaJN::Odpri(const PovezavaBaze& p, const std::string& geslo,
                                          const std::string& privzetaDatoteka,
                                          std::string& napaka) {
  static std::atomic<int> stevec{0};
  auto z = std::make_unique<Zasebno>();
  // Qt replaces an existing connection when a name is added again, so each attempt takes a new
  // number.
  z->ime = QStringLiteral("kelmor-jn-%1").arg(++stevec);
  const QString gonilnik = p.Gonilnik.empty() ? QStringLiteral("QSQLITE") : Q(p.Gonilnik);
  if (!QSqlDatabase::isDriverAvailable(gonilnik)) {
    napaka = "Gonilnik " + gonilnik.toStdString() + " za Qt Sql ni na voljo.";
    return nullptr;
  }
  z->db = QSqlDatabase::addDatabase(gonilnik, z->ime);
  if (gonilnik == QLatin1String("QSQLITE")) {
    z->db.setDatabaseName(Q(p.Datoteka.empty() ? privzetaDatoteka : p.Datoteka));
    // Two of the institution's staff on one file wait for each other instead of failing.
    z->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
  } else {
    z->db.setDatabaseName(Q(p.Baza));
    // Server, port, user and password are set only when given; otherwise the driver's defaults
    // apply.
    if (!p.Streznik.empty()) z->db.setHostName(Q(p.Streznik));
    if (p.Vrata > 0) z->db.setPort(p.Vrata);
    if (!p.Uporabnik.empty()) z->db.setUserName(Q(p.Uporabnik));
    if (!geslo.empty()) z->db.setPassword(Q(geslo));
    if (gonilnik == QLatin1String("QPSQL"))
      z->db.setConnectOptions(
          QStringLiteral("connect_timeout=15;options=-cclient_min_messages=warning"));
  }
  const bool odprta = z->db.open();
  // The password lives only as long as the attempt: Qt must not keep it for a reconnect.
  z->db.setPassword(QString());
  if (!odprta) {
    napaka = Napaka(z->db.lastError());
    // Qt wants no live handle when a connection is removed, so the member is emptied first. The
    // error text is read before that.
    z->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(z->ime);
    return nullptr;
  }
  // The driver's name is not enough: a general driver such as ODBC can lead to different servers,
  // and the statements depend on the server.
  switch (z->db.driver()->dbmsType()) {
    case QSqlDriver::PostgreSQL:
      z->narecje = NarecjeJN::PostgreSQL;
      break;
    case QSqlDriver::MSSqlServer:
    case QSqlDriver::Sybase:
      z->narecje = NarecjeJN::SqlServer;
      break;
    case QSqlDriver::SQLite:
      z->narecje = NarecjeJN::SQLite;
      break;
    default:
      napaka =
          "Strežnik baze JN ni SQL Server, PostgreSQL ali SQLite: njegovega narečja SQL "
          "ne poznam.";
      z->db.close();
      z->db = QSqlDatabase();
      QSqlDatabase::removeDatabase(z->ime);
      return nullptr;
  }
  return std::unique_ptr<QtBazaJN>(new QtBazaJN(std::move(z)));
}

QtBazaJN::QtBazaJN(std::unique_ptr<Zasebno> z) : m(std::move(z)) {}

// The order matters: cached and direct queries go first, then the connection is closed and its
// handle dropped, and only then is the name removed. The name is copied because m is gone by that
// time.
QtBazaJN::~QtBazaJN() {
  const QString ime = m->ime;
  m->pripravljeni.clear();
  m->neposredni = QSqlQuery();
  m->db.close();
  m->db = QSqlDatabase();
  m.reset();
  QSqlDatabase::removeDatabase(ime);
}

// Judges by the error text alone, matching words or codes in any letter case; an error in other
// words is not taken as a request for a password.
bool QtBazaJN::ZahtevaGeslo(const std::string& napaka) {
  const QString t = Q(napaka);
  for (const char* znak : {"password", "Login failed", "28P01", "28000", "18456",
                           "authentication failed", "no password supplied"})
    if (t.contains(QLatin1String(znak), Qt::CaseInsensitive)) return true;
  return false;
}

NarecjeJN QtBazaJN::Narecje() const { return m->narecje; }

void QtBazaJN::Zacni() {
  if (m->narecje == NarecjeJN::SQLite) {
    // A transfer reads before it writes. SQLite's deferred BEGIN would let a second transfer
    // read too, and its first write would then fail at once ("database is locked") without
    // waiting; taking the write lock at the start makes it wait for the first one to end.
    QSqlQuery q(m->db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) throw NapakaBazeJN(Napaka(q.lastError()));
    return;
  }
  if (!m->db.transaction()) throw NapakaBazeJN(Napaka(m->db.lastError()));
}

void QtBazaJN::Potrdi() {
  // Releases what the cached statements still hold before the transaction ends; they stay
  // prepared. The commit below also closes a transaction begun with BEGIN IMMEDIATE.
  for (auto& [sql, q] : m->pripravljeni) q.finish();
  if (!m->db.commit()) throw NapakaBazeJN(Napaka(m->db.lastError()));
}

void QtBazaJN::Preklici() noexcept {
  for (auto& [sql, q] : m->pripravljeni) q.finish();
  // The result is ignored: the caller is already handling a failure or a stop and nothing may be
  // thrown from here.
  m->db.rollback();
}

// Copies the whole result as text and keeps NULL apart from an empty string. A statement that
// returns no rows gives an empty list.
std::vector<VrsticaJN> QtBazaJN::Izvedi(const std::string& sql,
                                        const std::vector<VrednostJN>& vrednosti) {
  QSqlQuery& q = m->Izvedi(sql, vrednosti);
  std::vector<VrsticaJN> vrstice;
  if (q.isSelect()) {
    const int n = q.record().count();
    while (q.next()) {
      VrsticaJN v;
      v.reserve(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i)
        v.push_back(q.isNull(i) ? std::nullopt
                                : std::optional<std::string>(q.value(i).toString().toStdString()));
      vrstice.push_back(std::move(v));
    }
  }
  q.finish();
  return vrstice;
}

long long QtBazaJN::Vstavi(const std::string& sql, const std::vector<VrednostJN>& vrednosti) {
  QSqlQuery& q = m->Izvedi(sql, vrednosti);
  // RETURNING / OUTPUT INSERTED give the row's key; SQLite's is the connection's last row id.
  bool ok = false;
  long long k = 0;
  // A key sent back as a row is read from its first column; in every other case the driver is
  // asked for the last inserted id.
  if (q.isSelect() && q.next()) {
    k = q.value(0).toLongLong(&ok);
  } else {
    k = q.lastInsertId().toLongLong(&ok);
  }
  // The key is read before this call, which discards the result.
  q.finish();
  // A missing or non-numeric key is an error and not 0, since later statements address the row by
  // it.
  if (!ok) throw NapakaBazeJN("Baza ni vrnila ključa nove vrstice.");
  return k;
}

}  // namespace kelmor
