/*
 * Lets Qt's views read the core's grid without a copy of its texts: data and headerData fetch from
 * StringGrid on each call, and setData hands edits back to it. Only the row and column counts are
 * cached, so that Qt sees them change inside a model reset and nowhere else. Osvezi has to be
 * called after the core has worked; until then the views do not learn of changes.
 */
#include "mreza_model.h"

#include <algorithm>

#include "besedilo.h"

namespace kelmor::ui {

MrezaModel::MrezaModel(StringGrid& grid, Risar risar, QObject* parent)
    : QAbstractTableModel(parent), m_grid(grid), m_risar(std::move(risar)) {
  m_videno = m_grid.Changes();
  m_vrstice = std::max(0, m_grid.RowCount() - m_grid.FixedRows());
  m_stolpci = m_grid.ColCount();
}

int MrezaModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_vrstice;
}

int MrezaModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_stolpci;
}

QVariant MrezaModel::data(const QModelIndex& i, int role) const {
  // The tooltip shows a text that a narrowed column cuts.
  if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole))
    return {};
  return Q(m_grid.Cell(i.column(), GridVrstica(i)));
}

QVariant MrezaModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // The header texts mark a line break with '&': "Cena&EUR" is shown on two lines.
  return Q(m_grid.Cell(section, 0)).replace(QLatin1Char('&'), QLatin1Char('\n'));
}

Qt::ItemFlags MrezaModel::flags(const QModelIndex& i) const {
  if (!i.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled;
  if (i.column() >= m_grid.FixedCols()) f |= Qt::ItemIsSelectable;
  // Only the core's current cell can be edited, and only while the core allows editing, so a view
  // cannot open an editor anywhere else.
  if (m_grid.Editing && i.column() == m_grid.Col() && GridVrstica(i) == m_grid.Row())
    f |= Qt::ItemIsEditable;
  return f;
}

bool MrezaModel::setData(const QModelIndex& i, const QVariant& value, int role) {
  if (!i.isValid() || role != Qt::EditRole) return false;
  // The core refuses, with its message, a character the files cannot hold.
  if (!m_grid.SetEditTextUtf8(i.column(), GridVrstica(i), value.toString().toStdString()))
    return false;
  emit dataChanged(i, i);
  return true;
}

void MrezaModel::Osvezi() {
  const StringGrid::ChangeCounters& s = m_grid.Changes();
  const int vrstice = std::max(0, m_grid.RowCount() - m_grid.FixedRows());
  // The counts are compared besides the counter, since a reset is needed whenever the cached ones
  // no longer hold. With 10 grid rows and 1 fixed row the model has 9.
  if (s.structure != m_videno.structure || vrstice != m_vrstice || m_grid.ColCount() != m_stolpci) {
    beginResetModel();
    m_vrstice = vrstice;
    m_stolpci = m_grid.ColCount();
    m_videno = s;
    endResetModel();
    emit strukturaSpremenjena();
    emit visineSpremenjene();
    emit trenutnaSpremenjena();
    return;
  }
  const StringGrid::ChangeCounters prej = m_videno;
  // Stored before the signals go out, so a slot that leads back here does not report the same
  // changes again.
  m_videno = s;
  if (s.cells != prej.cells && m_vrstice > 0 && m_stolpci > 0) {
    emit dataChanged(index(0, 0), index(m_vrstice - 1, m_stolpci - 1));
    emit headerDataChanged(Qt::Horizontal, 0, m_stolpci - 1);
  }
  if (s.heights != prej.heights) emit visineSpremenjene();
  if (s.current != prej.current) emit trenutnaSpremenjena();
}

}  // namespace kelmor::ui
