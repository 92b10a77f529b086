#pragma once

#include <QWidget>

class OpenTicket;
class QGroupBox;
class QLabel;
class QListView;
class RegisterState;
class TicketListModel;

// The left side of the main screen: ticket number, running figures, the last sale and the
// ticket lines. It fills the container it is given.
class TicketArea final : public QWidget
{
    Q_OBJECT
public:
    TicketArea(RegisterState &state, OpenTicket &ticket, QWidget *container);

    // The last sale's figures: 应收, 已收 and 应找, each already formatted.
    void showLastSale(const QString &due, const QString &tendered, const QString &change);

    QListView *lineView() const { return m_view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *buildFigures();
    QWidget *buildHeadings();
    void buildLineView();
    void showFigures();
    void followCurrent(int row);
    void placeHeadings();

    RegisterState &m_state;
    OpenTicket &m_ticket;
    TicketListModel *m_model = nullptr;
    QListView *m_view = nullptr;
    QWidget *m_headings = nullptr;
    QList<QLabel *> m_headingLabels;
    QLabel *m_ticketNumber = nullptr;
    QLabel *m_totalAmount = nullptr;
    QLabel *m_receivable = nullptr;
    QLabel *m_cups = nullptr;
    QLabel *m_lastDue = nullptr;
    QLabel *m_lastTendered = nullptr;
    QLabel *m_lastChange = nullptr;
    bool m_scrollPending = false;
};
