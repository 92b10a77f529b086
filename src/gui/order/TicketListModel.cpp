/*
 * Presents the open ticket's lines to item views and keeps the views in step as the ticket
 * announces inserts, replacements, removals and reopens. The model keeps its own row count, which
 * changes only between a begin and end notification. While a change is being announced,
 * ticketRow() translates view rows to ticket rows, so data() reads the lines the views still
 * expect. The drawing reads everything from column 0's custom roles; the other columns only repeat
 * those values as display text.
 */
#include "TicketListModel.h"

#include "order/OpenTicket.h"

#include <QStringList>

TicketListModel::TicketListModel(OpenTicket &ticket, QObject *parent)
    : QAbstractTableModel(parent), m_ticket(ticket), m_rows(ticket.size())
{
    connect(&ticket, &OpenTicket::lineInserted, this, &TicketListModel::insertLine);
    connect(&ticket, &OpenTicket::lineReplaced, this, &TicketListModel::replaceLine);
    connect(&ticket, &OpenTicket::lineRemoved, this, &TicketListModel::removeLine);
    connect(&ticket, &OpenTicket::reopened, this, &TicketListModel::reload);
}

int TicketListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TicketListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TicketListModel::data(const QModelIndex &index, int role) const
{
    // NameRole equals Qt::DisplayRole. For columns 1 to 4, the display text is therefore fetched
    // from column 0 under the matching role. The notes column joins the non-empty notes with
    // spaces, and column 0 falls through to NameRole below.
    if (role == Qt::DisplayRole && index.column() != NameColumn) {
        static const int roles[] = {NameRole, UnitRole, UnitPriceRole, QuantityRole, LineTotalRole};
        if (index.column() < NotesColumn)
            return data(this->index(index.row(), NameColumn), roles[index.column()]);
        QStringList notes;
        for (int noteRole : {ProcessNoteRole, InstructionRole, AdditionsNoteRole}) {
            const QString note = data(this->index(index.row(), NameColumn), noteRole).toString();
            if (!note.isEmpty())
                notes << note;
        }
        return notes.join(QLatin1Char(' '));
    }
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const int row = ticketRow(index.row());
    if (row < 0 || row >= m_ticket.size())
        return {};
    const TicketLine &line = m_ticket.line(row);
    switch (role) {
    case NameRole:
        return line.name;
    case UnitRole:
        return line.unit;
    case UnitPriceRole:
        return line.unitPrice.toString2();
    case QuantityRole:
        return line.quantity.toShortString();
    case LineTotalRole:
        return line.amount.toString2();
    case ProcessNoteRole:
        return line.processNote;
    case InstructionRole:
        return line.instruction;
    case AdditionsNoteRole:
        return line.additionsNote;
    default:
        return {};
    }
}

void TicketListModel::insertLine(int row)
{
    // Set before beginInsertRows because views may call data() from inside it while m_rows still
    // holds the old count. It is cleared before the count grows, and from then on rows map
    // straight through.
    m_pending = Pending::Insert;
    m_pendingRow = row;
    beginInsertRows(QModelIndex(), row, row);
    m_pending = Pending::None;
    ++m_rows;
    endInsertRows();
}

void TicketListModel::replaceLine(int row)
{
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TicketListModel::removeLine(int row)
{
    m_pending = Pending::Remove;
    m_pendingRow = row;
    beginRemoveRows(QModelIndex(), row, row);
    m_pending = Pending::None;
    --m_rows;
    endRemoveRows();
}

void TicketListModel::reload()
{
    beginResetModel();
    m_rows = m_ticket.size();
    endResetModel();
}

// Insert example: the ticket had 3 lines and now has a new one at row 1, so view row 1 still means
// the old second line, which is now ticket row 2. Remove example, row 1 of 4: view row 3 maps to
// ticket row 2, and view row 1 maps to -1, for which data() returns nothing.
int TicketListModel::ticketRow(int row) const
{
    switch (m_pending) {
    case Pending::Insert:
        return row < m_pendingRow ? row : row + 1;
    case Pending::Remove:
        // The removed line itself is already gone.
        return row < m_pendingRow ? row : (row == m_pendingRow ? -1 : row - 1);
    case Pending::None:
        break;
    }
    return row;
}
