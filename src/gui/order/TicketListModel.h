#pragma once

#include <QAbstractTableModel>

class OpenTicket;

// The open ticket's lines, one row per line, moved along one row per change. Each cell holds its
// text in the display role, for anyone who reads the list; the drawing reads column 0's roles.
class TicketListModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, UnitColumn, UnitPriceColumn, QuantityColumn, LineTotalColumn, NotesColumn, ColumnCount };

    enum Role {
        NameRole = Qt::DisplayRole,
        UnitRole = Qt::UserRole + 1,
        UnitPriceRole,
        QuantityRole,
        LineTotalRole,
        ProcessNoteRole,
        InstructionRole,
        AdditionsNoteRole,
    };

    explicit TicketListModel(OpenTicket &ticket, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void insertLine(int row);
    void replaceLine(int row);
    void removeLine(int row);
    void reload();
    int ticketRow(int row) const;

    OpenTicket &m_ticket;
    // The ticket announces a change after making it, so until the views are told, rows are
    // mapped back to what they held before: the count the views know and the change in flight.
    enum class Pending { None, Insert, Remove };
    int m_rows = 0;
    Pending m_pending = Pending::None;
    int m_pendingRow = -1;
};
