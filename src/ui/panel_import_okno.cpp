/*
 * Keeps a text panel in step with a report that the core owns. Prikazi pulls the state: it copies
 * over the lines not shown yet, jumps to the first error and matches the panel's visibility to the
 * core's flag. Clicks and double clicks go the other way, through m_dogodek into the core, and
 * change nothing in the panel directly.
 */
#include "panel_import_okno.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "besedilo.h"
#include "pisave.h"
#include "program/kelmor.h"

namespace kelmor::ui {

PanelImportOkno::PanelImportOkno(KELMOR& kelmor,
                                 std::function<void(const std::function<void()>&)> dogodek,
                                 QWidget* parent)
    : QFrame(parent), m_kelmor(kelmor), m_dogodek(std::move(dogodek)) {
  setObjectName(QStringLiteral("PanelImport"));
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  m_memo = new QPlainTextEdit(this);
  m_memo->setObjectName(QStringLiteral("MemoImport"));
  m_memo->setReadOnly(true);
  m_memo->setFont(Pisave::MonoKrepka(17));
  m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Mouse events of a scroll area arrive at its viewport, so a filter on m_memo itself would miss
  // the double click.
  m_memo->viewport()->installEventFilter(this);
  m_zapri = new QPushButton(T("Zapri"), this);
  m_zapri->setObjectName(QStringLiteral("BitBtn5"));
  m_zapri->setFont(Pisave::SansKrepka(11));
  auto* spodaj = new QHBoxLayout;
  spodaj->addStretch(1);
  spodaj->addWidget(m_zapri);
  auto* l = new QVBoxLayout(this);
  l->addWidget(m_memo, 1);
  l->addLayout(spodaj);
  connect(m_zapri, &QPushButton::clicked, this,
          [this] { m_dogodek([this] { m_kelmor.BitBtn5Click(); }); });
  hide();
}

void PanelImportOkno::Prikazi() {
  const PanelImport& p = m_kelmor.Porocilo();
  // The report only grows during a run and is cleared at the start of the next one, which
  // may have grown past the old one's length before the panel is shown again.
  const bool nov = p.Izdaja != m_izdaja;
  if (nov || p.MemoImport.size() < m_prikazanih) {
    m_izdaja = p.Izdaja;
    m_memo->clear();
    m_prikazanih = 0;
    m_prikazanaNapaka = -1;
  }
  // m_prikazanih survives between calls: with 3 lines shown and 5 in the report, only entries 3
  // and 4 are appended.
  for (; m_prikazanih < p.MemoImport.size(); ++m_prikazanih)
    m_memo->appendPlainText(Q(p.MemoImport[m_prikazanih]));
  // PrvaNapaka serves as a block number, which relies on one text block per report entry.
  // Remembering it limits the jump to once per error, so later refreshes leave the user's
  // scrolling alone.
  if (p.PrvaNapaka >= 0 && p.PrvaNapaka != m_prikazanaNapaka) {
    m_prikazanaNapaka = p.PrvaNapaka;
    QTextCursor c(m_memo->document()->findBlockByNumber(p.PrvaNapaka));
    m_memo->setTextCursor(c);
    m_memo->centerCursor();
  }
  if (p.Viden != isVisible() || (nov && p.Viden)) {
    setVisible(p.Viden);
    if (p.Viden) {
      raise();
      m_memo->setFocus(Qt::OtherFocusReason);
    }
  }
}

bool PanelImportOkno::eventFilter(QObject* o, QEvent* e) {
  if (o == m_memo->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    m_dogodek([this] { m_kelmor.MemoImportDblClick(); });
    // Consuming the event keeps the memo from selecting the word under the mouse.
    return true;
  }
  return QFrame::eventFilter(o, e);
}

}  // namespace kelmor::ui
