/*
 * Checks TicketArea, which lists an OpenTicket's lines in a QListView and shows its totals in
 * labels. Tests change the ticket directly, then read the labels, the list model, the view's
 * selection and its painted pixels. The fixture parents the area to a bare Panel2 widget, and line
 * builds sale lines whose amount is the charged price times the quantity. watchModel attaches a
 * QAbstractItemModelTester whose warnings a static message handler collects, and TearDown fails
 * the test if any were raised.
 */
#include "order/OpenTicket.h"
#include "order/TicketArea.h"
#include "store/RegisterState.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failures for Qt strings.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Builds a 售 medium-cup line whose amount is charged price × quantity, e.g. 13.5 × 2 = 27.00.
TicketLine line(const QString &name, const char *price, const char *quantity, const char *charged)
{
    TicketLine l;
    l.status = QStringLiteral("售");
    l.name = name;
    l.unit = QStringLiteral("中杯");
    l.unitPrice = Money::fromText(QString::fromLatin1(price));
    l.quantity = Money::fromText(QString::fromLatin1(quantity));
    l.preferential = Money::fromText(QString::fromLatin1(charged));
    l.amount = l.preferential.times(l.quantity);
    return l;
}

class TicketAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The number is set before the area is built, so lsb shows it from the start.
        state.setTicketNumber(QStringLiteral("202612120007"));
        panel.setObjectName(QStringLiteral("Panel2"));
        panel.resize(311, 688);
        area = new TicketArea(state, ticket, &panel);
        panel.show();
    }

    // Checks the model's notices against its contents at every change; it walks the whole model each time.
    void watchModel()
    {
        s_modelFaults.clear();
        // The handler goes in before the tester is created, so faults found by the tester's first
        // pass over the model are also caught.
        s_previousHandler = qInstallMessageHandler(recordModelFault);
        tester = std::make_unique<QAbstractItemModelTester>(view()->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    void TearDown() override
    {
        if (tester) {
            // The tester is destroyed before the handler is restored, so anything it reports while
            // being torn down is still recorded.
            tester.reset();
            qInstallMessageHandler(s_previousHandler);
            EXPECT_TRUE(s_modelFaults.isEmpty()) << s_modelFaults.join(QLatin1Char('\n')).toStdString();
        }
    }
    // A Qt message handler is a plain function pointer, hence the static storage. Messages outside
    // the qt.modeltest category go on to the previous handler.
    static void recordModelFault(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && qstrcmp(context.category, "qt.modeltest") == 0)
            s_modelFaults.append(message);
        else
            s_previousHandler(type, context, message);
    }

    QString text(const char *name) const
    {
        auto *label = panel.findChild<QLabel *>(QString::fromLatin1(name));
        // A missing label reads as "<missing>", so the comparison fails with a readable value
        // instead of dereferencing null.
        return label ? label->text() : QStringLiteral("<missing>");
    }
    QListView *view() const { return panel.findChild<QListView *>(QStringLiteral("DBCtrlGrid1")); }
    int selectedRow() const
    {
        const QModelIndexList rows = view()->selectionModel()->selectedRows();
        // Gives -1 when no row, or more than one row, is selected.
        return rows.size() == 1 ? rows.first().row() : -1;
    }
    void expectFigures(const char *total, const char *receivable, const char *cups) const
    {
        EXPECT_EQ(text("zjelab"), QString::fromLatin1(total));
        EXPECT_EQ(text("ysjelab"), QString::fromLatin1(receivable));
        EXPECT_EQ(text("bslab"), QString::fromLatin1(cups));
    }

    RegisterState state;
    OpenTicket ticket;
    QWidget panel;
    TicketArea *area = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    static inline QStringList s_modelFaults;
    static inline QtMessageHandler s_previousHandler = nullptr;
};

} // namespace

TEST_F(TicketAreaTest, FiguresAndTicketNumberFollowTheTicket)
{
    watchModel();
    expectFigures("0.00", "0.00", "0");
    EXPECT_EQ(text("lsb"), QStringLiteral("202612120007"));
    EXPECT_EQ(text("yslab1"), QStringLiteral("0.00"));
    EXPECT_EQ(text("yslab2"), QStringLiteral("0.00"));
    EXPECT_EQ(text("yslab3"), QStringLiteral("0.00"));

    ticket.append(line(QStringLiteral("美式咖啡"), "12.35", "1", "12.35"));
    ticket.append(line(QStringLiteral("柠檬红茶"), "0", "2", "0"));
    // Total sums unit price × quantity, receivable sums line amounts, and cups sums quantities.
    // Here total is 12.35 + 0, receivable shows 12.40 and cups is 1 + 2 = 3.
    expectFigures("12.35", "12.40", "3");
    EXPECT_EQ(view()->model()->rowCount(), 2);

    ticket.replace(1, line(QStringLiteral("柠檬红茶"), "10", "1", "8.85"));
    // Total is 12.35 + 10 × 1 = 22.35, receivable comes from amounts 12.35 + 8.85, and cups is 1 +
    // 1.
    expectFigures("22.35", "21.20", "2"); // 21.20 nudged to 21.21
    EXPECT_EQ(view()->model()->index(1, 0).data().toString(), QStringLiteral("柠檬红茶"));

    ticket.remove(0);
    // Only the replaced line remains: total 10.00, and its amount of 8.85 shows as a receivable of
    // 8.80.
    expectFigures("10.00", "8.80", "1");
    EXPECT_EQ(view()->model()->rowCount(), 1);

    ticket.reopen();
    expectFigures("0.00", "0.00", "0");
    EXPECT_EQ(view()->model()->rowCount(), 0);

    state.setTicketNumber(QStringLiteral("202612120008"));
    EXPECT_EQ(text("lsb"), QStringLiteral("202612120008"));

    // showLastSale writes the three last-sale labels exactly as given.
    area->showLastSale(QStringLiteral("12.40"), QStringLiteral("20.00"), QStringLiteral("7.60"));
    EXPECT_EQ(text("yslab1"), QStringLiteral("12.40"));
    EXPECT_EQ(text("yslab2"), QStringLiteral("20.00"));
    EXPECT_EQ(text("yslab3"), QStringLiteral("7.60"));
}

TEST_F(TicketAreaTest, LinesShowMoneyWithTwoDecimalsAndWholeQuantities)
{
    TicketLine l = line(QStringLiteral("焦糖玛奇朵"), "15", "2", "13.5");
    l.processNote = QStringLiteral("少冰 半糖");
    l.instruction = QStringLiteral("打包");
    l.additionsNote = QStringLiteral("珍珠 椰果");
    ticket.append(l);
    ticket.append(line(QStringLiteral("热可可"), "9.9", "1.5", "9.9"));
    const QAbstractItemModel *model = view()->model();
    const QModelIndex first = model->index(0, 0);
    const QModelIndex second = model->index(1, 0);
    EXPECT_EQ(first.data(Qt::DisplayRole).toString(), QStringLiteral("焦糖玛奇朵"));
    // The extra fields travel in consecutive roles above Qt::UserRole. Money comes with two
    // decimals and quantity without decimals when it is whole.
    EXPECT_EQ(first.data(Qt::UserRole + 1).toString(), QStringLiteral("中杯"));
    EXPECT_EQ(first.data(Qt::UserRole + 2).toString(), QStringLiteral("15.00"));
    EXPECT_EQ(first.data(Qt::UserRole + 3).toString(), QStringLiteral("2"));
    EXPECT_EQ(first.data(Qt::UserRole + 4).toString(), QStringLiteral("27.00"));
    EXPECT_EQ(first.data(Qt::UserRole + 5).toString(), QStringLiteral("少冰 半糖"));
    EXPECT_EQ(first.data(Qt::UserRole + 6).toString(), QStringLiteral("打包"));
    EXPECT_EQ(first.data(Qt::UserRole + 7).toString(), QStringLiteral("珍珠 椰果"));
    // A fractional quantity keeps its digits, and the amount is 9.9 × 1.5 = 14.85.
    EXPECT_EQ(second.data(Qt::UserRole + 3).toString(), QStringLiteral("1.5"));
    EXPECT_EQ(second.data(Qt::UserRole + 4).toString(), QStringLiteral("14.85"));
}

TEST_F(TicketAreaTest, SelectionFollowsTheCurrentLine)
{
    watchModel();
    EXPECT_EQ(selectedRow(), -1);
    for (int i = 0; i < 3; ++i)
        ticket.append(line(QStringLiteral("奶茶%1").arg(i), "8", "1", "8"));
    EXPECT_EQ(selectedRow(), 2); // a new line is selected

    ticket.setCurrent(0);
    EXPECT_EQ(selectedRow(), 0);

    ticket.replace(0, line(QStringLiteral("绿茶"), "6", "1", "6"));
    EXPECT_EQ(selectedRow(), 0);

    // Removing the current last row moves the current line to the new last row, 1, and the
    // selection follows it.
    ticket.setCurrent(2);
    ticket.remove(2);
    EXPECT_EQ(ticket.current(), 1);
    EXPECT_EQ(selectedRow(), 1);

    ticket.reopen();
    EXPECT_EQ(selectedRow(), -1);
}

TEST_F(TicketAreaTest, EightLinesInViewAndTheCurrentOneScrolledTo)
{
    for (int i = 0; i < 20; ++i)
        ticket.append(line(QStringLiteral("奶茶%1").arg(i), "8", "1", "8"));
    QListView *list = view();
    const QRect viewport = list->viewport()->rect();
    ticket.setCurrent(0);
    // Processing events lets the view carry out the scroll requested by setCurrent before rects
    // are measured.
    QCoreApplication::processEvents();
    // Rows 0–7 lie wholly inside the viewport and row 8 not at all, so rows are sized for exactly
    // eight.
    EXPECT_TRUE(viewport.contains(list->visualRect(list->model()->index(7, 0))));
    EXPECT_FALSE(viewport.intersects(list->visualRect(list->model()->index(8, 0))));

    ticket.setCurrent(19);
    QCoreApplication::processEvents();
    EXPECT_TRUE(viewport.contains(list->visualRect(list->model()->index(19, 0))));
}

TEST_F(TicketAreaTest, TouchingALineSelectsIt)
{
    for (int i = 0; i < 12; ++i)
        ticket.append(line(QStringLiteral("奶茶%1").arg(i), "8", "1", "8"));
    ticket.setCurrent(0);
    QCoreApplication::processEvents();
    QListView *list = view();
    const QRect target = list->visualRect(list->model()->index(3, 0));
    // A click on the view feeds back into the ticket: its current line becomes the touched row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target.center());
    EXPECT_EQ(ticket.current(), 3);
    EXPECT_EQ(selectedRow(), 3);

    // A touch below the last line leaves the selection alone.
    ticket.reopen();
    ticket.append(line(QStringLiteral("奶茶"), "8", "1", "8"));
    // This point is 5 px above the viewport's bottom, below the ticket's single line.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
    EXPECT_EQ(ticket.current(), 0);
}

TEST_F(TicketAreaTest, ChangesMoveOneRowAtATime)
{
    QAbstractItemModel *model = view()->model();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    for (int i = 0; i < 2000; ++i)
        ticket.append(line(QStringLiteral("奶茶"), "8", "1", "8"));
    ticket.replace(1500, line(QStringLiteral("红茶"), "6", "1", "6"));
    EXPECT_EQ(inserted.size(), 2000);
    // rowsInserted carries parent, first and last; one signal per append, the final one for row
    // 1999.
    EXPECT_EQ(inserted.last().at(1).toInt(), 1999);
    ASSERT_EQ(changed.size(), 1);
    // A replace emits one dataChanged covering row 1500 only, with no reset.
    EXPECT_EQ(changed.first().at(0).value<QModelIndex>().row(), 1500);
    EXPECT_EQ(changed.first().at(1).value<QModelIndex>().row(), 1500);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(model->rowCount(), 2000);
    EXPECT_EQ(text("bslab"), QStringLiteral("2000"));
}

TEST_F(TicketAreaTest, SelectedLineIsMaroonOthersBlack)
{
    TicketLine first = line(QStringLiteral("珍珠奶茶"), "12", "2", "12");
    first.processNote = QStringLiteral("少冰 七分糖");
    first.instruction = QStringLiteral("打包");
    first.additionsNote = QStringLiteral("珍珠 布丁");
    ticket.append(first);
    TicketLine second = line(QStringLiteral("抹茶拿铁"), "16.5", "1", "16.5");
    second.unit = QStringLiteral("大杯");
    second.processNote = QStringLiteral("热 无糖");
    second.instruction = QStringLiteral("堂食");
    ticket.append(second);
    TicketLine gift = line(QStringLiteral("柠檬红茶"), "0", "1", "0");
    gift.status = QStringLiteral("优");
    gift.unit = QStringLiteral("小杯");
    gift.processNote = QStringLiteral("去冰");
    gift.additionsNote = QStringLiteral("椰果");
    ticket.append(gift);
    ticket.setCurrent(1);
    QCoreApplication::processEvents();

    // grab paints the panel into a pixmap; the image is also saved when the variable names a
    // directory.
    const QImage image = panel.grab().toImage();
    if (const QByteArray dir = qgetenv("TEALUX_SCREENSHOT_DIR"); !dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("ticket-area.png")));

    QListView *list = view();
    auto colourAt = [&](int row) {
        const QRect r = list->visualRect(list->model()->index(row, 0));
        // A spot at the right of the third row, where no text stands.
        const QPoint spot = list->viewport()->mapTo(&panel, QPoint(r.right() - 3, r.bottom() - 4));
        // The grabbed image is in device pixels, so the logical point is scaled by
        // devicePixelRatio.
        return image.pixelColor(spot * image.devicePixelRatio());
    };
    // The current line, row 1, is drawn maroon and the other rows black.
    EXPECT_EQ(colourAt(1), QColor(128, 0, 0));
    EXPECT_EQ(colourAt(0), QColor(Qt::black));
    EXPECT_EQ(colourAt(2), QColor(Qt::black));
}
