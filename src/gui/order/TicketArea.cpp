/*
 * Builds the ticket side. A box shows the ticket number, total, cups, receivable and last sale;
 * below it are a heading strip and a list of the open ticket's lines drawn by TicketListModel and
 * TicketListDelegate. It follows OpenTicket. A change to the lines recomputes the figures through
 * TicketTotals, and a change of current line selects that row and scrolls to it. Pressing a row
 * makes it current on the ticket. The heading labels are moved by hand on resize to stand over the
 * delegate's columns.
 */
#include "TicketArea.h"

#include "order/OpenTicket.h"
#include "TicketListDelegate.h"
#include "TicketListModel.h"
#include "order/TicketTotals.h"
#include "store/RegisterState.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

// Captions are right-aligned so they sit against the figure that follows them.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel *figure(const QString &name, const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TicketArea::TicketArea(RegisterState &state, OpenTicket &ticket, QWidget *container)
    : QWidget(container), m_state(state), m_ticket(ticket)
{
    setObjectName(QStringLiteral("TicketArea"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // Only the figures box stretches, since the list has a fixed height and the headings a fixed
    // one.
    layout->addWidget(buildFigures(), 1);
    layout->addWidget(buildHeadings());
    buildLineView();
    layout->addWidget(m_view);

    // With no container, nothing is added. An existing layout is reused; otherwise a margin-less
    // vertical one is made.
    if (container) {
        auto *outer = container->layout();
        if (!outer) {
            outer = new QVBoxLayout(container);
            outer->setContentsMargins(0, 0, 0, 0);
        }
        outer->addWidget(this);
    }

    connect(&m_ticket, &OpenTicket::linesChanged, this, &TicketArea::showFigures);
    connect(&m_ticket, &OpenTicket::currentChanged, this, &TicketArea::followCurrent);
    // The label takes the new ticket number directly from the signal.
    connect(&m_state, &RegisterState::ticketNumberChanged, m_ticketNumber, &QLabel::setText);
    connect(m_view, &QListView::pressed, this, [this](const QModelIndex &index) { m_ticket.setCurrent(index.row()); });
    // Initial fill, because the connections above only cover later changes.
    showFigures();
    followCurrent(m_ticket.current());
}

QGroupBox *TicketArea::buildFigures()
{
    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    m_ticketNumber = figure(QStringLiteral("lsb"), m_state.ticketNumber(), 18, box);
    m_totalAmount = figure(QStringLiteral("zjelab"), QString(), 18, box);
    m_cups = figure(QStringLiteral("bslab"), QString(), 18, box);
    m_receivable = figure(QStringLiteral("ysjelab"), QString(), 30, box);
    // The receivable is the largest figure at 30 pixels, and shown in dark red.
    m_receivable->setStyleSheet(QStringLiteral("color: #b00000;"));

    // Row 0 holds the ticket number across columns 1–3. Row 1 holds the total and the cups side by
    // side, row 2 the receivable across, and row 3 the last sale.
    grid->addWidget(caption(QStringLiteral("流水号"), box), 0, 0);
    grid->addWidget(m_ticketNumber, 0, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("总金额"), box), 1, 0);
    grid->addWidget(m_totalAmount, 1, 1);
    grid->addWidget(caption(QStringLiteral("杯数"), box), 1, 2);
    grid->addWidget(m_cups, 1, 3);
    grid->addWidget(caption(QStringLiteral("应收金额"), box), 2, 0);
    grid->addWidget(m_receivable, 2, 1, 1, 3);

    // The last completed sale, until the next one replaces it.
    auto *last = new QHBoxLayout;
    last->setSpacing(4);
    // The last-sale figures read 0.00 until showLastSale sets them.
    const QString zero = QStringLiteral("0.00");
    m_lastDue = figure(QStringLiteral("yslab1"), zero, 15, box);
    m_lastTendered = figure(QStringLiteral("yslab2"), zero, 15, box);
    m_lastChange = figure(QStringLiteral("yslab3"), zero, 15, box);
    const std::array<std::pair<QString, QLabel *>, 3> lastFigures{
        std::pair{QStringLiteral("应收"), m_lastDue}, std::pair{QStringLiteral("已收"), m_lastTendered},
        std::pair{QStringLiteral("应找"), m_lastChange}};
    for (const auto &[text, label] : lastFigures) {
        last->addWidget(caption(text, box));
        last->addWidget(label, 1);
    }
    grid->addLayout(last, 3, 0, 1, 4);
    // Spare width goes to the two figure columns, so the captions stay narrow.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

QWidget *TicketArea::buildHeadings()
{
    m_headings = new QWidget(this);
    m_headings->setFixedHeight(24);
    m_headings->setAutoFillBackground(true);
    QPalette palette = m_headings->palette();
    palette.setColor(QPalette::Window, QColor(40, 40, 40));
    palette.setColor(QPalette::WindowText, Qt::white);
    m_headings->setPalette(palette);
    const QStringList texts{QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("单价"),
                            QStringLiteral("数量"), QStringLiteral("合计")};
    for (const QString &text : texts) {
        auto *label = new QLabel(text, m_headings);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        // Uses the same padding as the delegate's cells, so heading text lines up with cell text.
        label->setContentsMargins(TicketListDelegate::kCellPad, 0, TicketListDelegate::kCellPad, 0);
        m_headingLabels.append(label);
    }
    // The labels are in no layout. The filter catches the strip's resizes so placeHeadings can
    // move them.
    m_headings->installEventFilter(this);
    return m_headings;
}

void TicketArea::buildLineView()
{
    m_model = new TicketListModel(m_ticket, this);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("DBCtrlGrid1"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new TicketListDelegate(m_view));
    // Uniform sizes let the view skip measuring each row.
    m_view->setUniformItemSizes(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 26px; }"));
    // Each scroll step is half a row.
    m_view->verticalScrollBar()->setSingleStep(TicketListDelegate::kRowHeight / 2);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, Qt::black);
    m_view->setPalette(palette);
    // Eight lines in view; a finger drags the list, a mouse click still selects.
    m_view->setFixedHeight(TicketListDelegate::kVisibleRows * TicketListDelegate::kRowHeight + 2 * m_view->frameWidth());
    QScroller::grabGesture(m_view->viewport(), QScroller::TouchGesture);
    // A resize of the viewport, such as from the frame or the scroll bar, also re-places the
    // headings.
    m_view->viewport()->installEventFilter(this);
}

void TicketArea::showLastSale(const QString &due, const QString &tendered, const QString &change)
{
    m_lastDue->setText(due);
    m_lastTendered->setText(tendered);
    m_lastChange->setText(change);
}

bool TicketArea::eventFilter(QObject *watched, QEvent *event)
{
    // Both resizes matter: the columns follow the viewport's width, and the label height follows
    // the strip's height.
    if (event->type() == QEvent::Resize && (watched == m_headings || watched == m_view->viewport()))
        placeHeadings();
    // The filter never consumes the event.
    return QWidget::eventFilter(watched, event);
}

void TicketArea::showFigures()
{
    // Totals are recomputed from the whole ticket on every line change.
    const TicketTotals totals = TicketTotals::of(m_ticket);
    m_totalAmount->setText(totals.totalAmountText());
    m_receivable->setText(totals.receivableText());
    m_cups->setText(totals.cupsText());
}

void TicketArea::followCurrent(int row)
{
    QItemSelectionModel *selection = m_view->selectionModel();
    // A row out of range, including −1, clears the selection.
    if (row < 0 || row >= m_model->rowCount()) {
        selection->clear();
        return;
    }
    selection->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Scrolling lays the whole list out: do it once after a run of changes, not per line.
    if (!m_scrollPending) {
        // While a scroll is queued, further calls only move the selection. The zero-delay timer
        // then scrolls to whatever row is current when it runs.
        m_scrollPending = true;
        QTimer::singleShot(0, this, [this] {
            m_scrollPending = false;
            m_view->scrollTo(m_view->currentIndex());
        });
    }
}

void TicketArea::placeHeadings()
{
    // The headings stand over the columns the delegate paints, whatever the frame and scroll bar take.
    QWidget *viewport = m_view->viewport();
    // The offset turns viewport x into strip x. For example, a viewport at 4 and a strip at 2 give
    // an offset of 2.
    const int offset = viewport->mapTo(this, QPoint(0, 0)).x() - m_headings->x();
    // cols is indexed by heading position, so it must have an entry for each of the five headings.
    const auto cols = TicketListDelegate::columns(viewport->width());
    for (qsizetype i = 0; i < m_headingLabels.size(); ++i) {
        const auto &col = cols[static_cast<size_t>(i)];
        QLabel *label = m_headingLabels[i];
        label->setAlignment(col.align);
        label->setGeometry(offset + col.left, 0, col.width, m_headings->height());
    }
}
