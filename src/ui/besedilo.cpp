/*
 * Rewrites a file-dialog filter made of captions and patterns separated by "|" into the form Qt's
 * file dialogs take.
 */
#include "besedilo.h"

#include <QRegularExpression>
#include <QStringList>

namespace kelmor::ui {

QString QtFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split('|');
  QStringList out;
  // Parts come in pairs; a last caption without a pattern part still counts.
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    QString caption = parts[i].trimmed();
    QStringList patterns;
    static const QRegularExpression inParens(QStringLiteral("\\(([^)]*)\\)"));
    if (const auto m = inParens.match(caption); m.hasMatch()) {
      patterns +=
          m.captured(1).split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
      caption = caption.left(m.capturedStart()).trimmed();
    }
    if (i + 1 < parts.size())
      patterns +=
          parts[i + 1].split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    // "Excel (*.xls)|*.XLS;*.xls" gives "Excel (*.xls *.XLS)".
    patterns.removeDuplicates();
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    // Both texts go into one arg() call, so a "%2" inside a caption is not replaced.
    out << QStringLiteral("%1 (%2)").arg(caption.isEmpty() ? patterns.join(' ') : caption,
                                         patterns.join(' '));
  }
  return out.join(QStringLiteral(";;"));
}

}  // namespace kelmor::ui
