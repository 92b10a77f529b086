/*
 * Holds the ticket being entered and keeps its three running sums in step by adding each new line
 * and subtracting each old one, so the totals need no rescan. Each change emits its fine-grained
 * signal first, then linesChanged through announce, which a batch holds back until endBatch.
 */
#include "OpenTicket.h"

void OpenTicket::setCurrent(int row)
{
    // -1 clears the selection; choosing the row already selected emits nothing.
    if (row < -1 || row >= size() || row == m_current)
        return;
    m_current = row;
    emit currentChanged(row);
}

void OpenTicket::append(TicketLine line)
{
    line.fitToColumns();
    add(line, +1);
    m_lines.push_back(std::move(line));
    m_current = size() - 1;
    emit lineInserted(m_current);
    announce();
    emit currentChanged(m_current);
}

void OpenTicket::replace(int row, TicketLine line)
{
    line.fitToColumns();
    TicketLine &slot = m_lines.at(static_cast<size_t>(row));
    add(slot, -1);
    add(line, +1);
    slot = std::move(line);
    emit lineReplaced(row);
    announce();
}

void OpenTicket::remove(int row)
{
    add(m_lines.at(static_cast<size_t>(row)), -1);
    m_lines.erase(m_lines.begin() + row);
    // Removing the last line moves the selection up one row, and to -1 when the ticket empties.
    if (m_current >= size())
        m_current = size() - 1;
    emit lineRemoved(row);
    announce();
    emit currentChanged(m_current);
}

void OpenTicket::reopen()
{
    m_lines.clear();
    m_current = -1;
    m_countMoney = m_amount = m_quantity = Money();
    emit reopened();
    announce();
    emit currentChanged(m_current);
}

void OpenTicket::endBatch()
{
    // Only the outermost endBatch emits, and only if a change was announced inside the batch.
    if (--m_batch == 0 && m_pending) {
        m_pending = false;
        emit linesChanged();
    }
}

void OpenTicket::announce()
{
    if (m_batch > 0)
        m_pending = true;
    else
        emit linesChanged();
}

void OpenTicket::add(const TicketLine &line, int sign)
{
    if (sign > 0) {
        m_countMoney += line.countMoney();
        m_amount += line.amount;
        m_quantity += line.quantity;
    } else {
        m_countMoney -= line.countMoney();
        m_amount -= line.amount;
        m_quantity -= line.quantity;
    }
}
