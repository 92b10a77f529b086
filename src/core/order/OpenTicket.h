#pragma once

#include "TicketLine.h"

#include <QObject>
#include <vector>

// The ticket being entered: lines in entry order and the selected line. Held in memory only.
class OpenTicket final : public QObject
{
    Q_OBJECT
public:
    explicit OpenTicket(QObject *parent = nullptr) : QObject(parent) {}

    int size() const { return static_cast<int>(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    const TicketLine &line(int row) const { return m_lines.at(static_cast<size_t>(row)); }
    const std::vector<TicketLine> &lines() const { return m_lines; }

    // The selected line, -1 when the ticket is empty.
    int current() const { return m_current; }
    void setCurrent(int row);

    // Appends a line and selects it.
    void append(TicketLine line);
    // Replaces the line at row (cut to the column widths).
    void replace(int row, TicketLine line);
    void remove(int row);
    // Discards every line (at login and after each checkout).
    void reopen();

    // Running sums, kept line by line: Σ countmoney, Σ 合计, Σ 数量.
    Money totalAmount() const { return m_countMoney; }
    Money amountSum() const { return m_amount; }
    Money cups() const { return m_quantity; }

    // Several changes announced as one (a whole-ticket discount).
    void beginBatch() { ++m_batch; }
    void endBatch();

signals:
    // Any line added, changed or removed, or the ticket reopened: the figures follow this.
    void linesChanged();
    void currentChanged(int row);
    // Finer notices for views that redraw one line at a time; each is followed by linesChanged().
    void lineInserted(int row);
    void lineReplaced(int row);
    void lineRemoved(int row);
    void reopened();

private:
    void announce();
    void add(const TicketLine &line, int sign);

    std::vector<TicketLine> m_lines;
    int m_current = -1;
    int m_batch = 0;
    bool m_pending = false;
    Money m_countMoney;
    Money m_amount;
    Money m_quantity;
};
