/*
 * Builds the options overlay once and keeps it hidden. It holds one family of keys per option
 * group, a gift row, and the confirm and cancel keys. After that it only shows the state of
 * OrderEntry and passes touches to it. refillLists sets captions and visibility once the lists are
 * loaded. open() shows the cup keys that suit the chosen product. A touch presses the key in the
 * entry's OptionsPanel and repaints every key's down state from that panel. Closing through
 * finish() hides the panel and emits closed so the owner can re-enable the screen.
 */
#include "OptionsPanelView.h"

#include "order/OrderEntry.h"
#include "OrderKey.h"

#include <QLabel>

namespace {

// kLeft is the left edge shared by the title, every family and the gift row; kGap is the space
// between neighbouring keys.
constexpr int kLeft = 8;
constexpr int kGap = 4;

} // namespace

OptionsPanelView::OptionsPanelView(OrderEntry &entry, QWidget *parent) : QGroupBox(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("GroupBox2"));
    setAutoFillBackground(true);
    build();
    // Starts hidden; only open() shows it.
    hide();
}

void OptionsPanelView::build()
{
    using G = OptionsPanel::Group;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setGeometry(kLeft, 8, 690, 28);
    QFont big = m_title->font();
    big.setPixelSize(20);
    big.setBold(true);
    m_title->setFont(big);

    // Keys narrower than 150 pixels, so that five fit across the 713-pixel order area.
    addFamily(G::Cup, "blsp", OptionLists::kCups, 40, 1, {150, 40});
    // The Cup call must stay first, because open() takes m_families.front() as the cup keys. Each
    // family's top starts below the one before it. Cups end at 40+40=80 and ice starts at 88. Ice
    // ends at 88+33+4+33=158 and temperatures start at 162. Sugar ends at 236+41+4+41=322 and
    // additions start at 326. Additions end at 326+3·33+2·4=433 and instructions start at 440.
    // Instructions end at 489, and the gift row starts at 496.
    addFamily(G::Ice, "bbsp", OptionLists::kIce, 88, 2, {136, 33});
    addFamily(G::Temperature, "jwsp", OptionLists::kTemperatures, 162, 2, {136, 33});
    addFamily(G::Sugar, "jtsp", OptionLists::kSugars, 236, 2, {136, 41});
    addFamily(G::Addition, "jlsp", OptionLists::kAdditions, 326, 3, {136, 33});
    addFamily(G::Instruction, "jgsp", OptionLists::kInstructions, 440, 1, {130, 49});

    m_giftRow = new QWidget(this);
    m_giftRow->setObjectName(QStringLiteral("Panel21"));
    m_giftRow->setGeometry(kLeft, 496, 700, 49);
    // Gift keys are numbered from 1, and that 1-based k is what gift() receives.
    for (int k = 1; k <= OptionLists::kGifts; ++k) {
        auto *key = new OrderKey(QStringLiteral("zssp%1").arg(k), QString(), m_giftRow);
        key->setGeometry((k - 1) * (112 + kGap), 0, 112, 49);
        key->hide();
        // A gift closes the panel only when gift(k) returns true.
        connect(key, &QPushButton::clicked, this, [this, k] { finish(m_entry.gift(k)); });
        m_gifts.push_back(key);
    }

    auto *confirm = new OrderKey(QStringLiteral("LbSpeedButton1"), QStringLiteral("确定"), this);
    confirm->setGeometry(200, 560, 150, 56);
    // When confirm() returns false, the panel stays open.
    connect(confirm, &QPushButton::clicked, this, [this] { finish(m_entry.confirm()); });
    auto *cancel = new OrderKey(QStringLiteral("LbSpeedButton2"), QStringLiteral("取消"), this);
    cancel->setGeometry(370, 560, 150, 56);
    // Cancel always closes the panel, after telling the entry.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_entry.cancel();
        finish(true);
    });
}

void OptionsPanelView::addFamily(OptionsPanel::Group group, const char *prefix, int count, int top, int rows,
                                 QSize size)
{
    Family family{group, {}};
    // Ceiling division spreads the keys row by row. For example, 5 keys in 2 rows give perRow
    // (5+1)/2=3, so keys 0–2 form the top row and keys 3–4 the second.
    const int perRow = (count + rows - 1) / rows;
    for (int i = 0; i < count; ++i) {
        // Object names are 1-based, such as "blsp1", while the index that touched() receives is
        // 0-based.
        auto *key = new OrderKey(QString::fromLatin1(prefix) + QString::number(i + 1), QString(), this);
        key->setGeometry(kLeft + (i % perRow) * (size.width() + kGap), top + (i / perRow) * (size.height() + kGap),
                         size.width(), size.height());
        key->hide();
        connect(key, &QPushButton::clicked, this, [this, group, i] { touched(group, i); });
        family.keys.push_back(key);
    }
    m_families.push_back(std::move(family));
}

void OptionsPanelView::refillLists()
{
    const OptionsPanel &panel = m_entry.panel();
    for (const Family &f : m_families) {
        for (int i = 0; i < static_cast<int>(f.keys.size()); ++i) {
            // Every key gets its caption, but only indices below the group's loaded count are
            // shown. A family therefore hides the keys that have no loaded row.
            f.keys[static_cast<size_t>(i)]->setText(panel.caption(f.group, i));
            f.keys[static_cast<size_t>(i)]->setVisible(i < panel.loaded(f.group));
        }
    }
    const auto &gifts = panel.lists().gifts;
    // Gift keys past the list's end are blanked and hidden. Gifts past the key count get no key.
    for (size_t k = 0; k < m_gifts.size(); ++k) {
        m_gifts[k]->setText(k < gifts.size() ? gifts[k].name : QString());
        m_gifts[k]->setVisible(k < gifts.size());
    }
    refreshPressed();
}

void OptionsPanelView::open(bool giftRow)
{
    // Cup visibility is set again for the chosen product, which overrides what refillLists showed.
    auto &cups = m_families.front();
    for (int i = 0; i < static_cast<int>(cups.keys.size()); ++i)
        cups.keys[static_cast<size_t>(i)]->setVisible(m_entry.cupShown(i));
    m_title->setText(m_entry.chosen().name);
    m_giftRow->setVisible(giftRow);
    refreshPressed();
    show();
    // Raises the panel above its siblings on the overlay host so it covers the grids.
    raise();
}

void OptionsPanelView::close()
{
    // Unlike finish(), this does not emit closed.
    hide();
}

void OptionsPanelView::touched(OptionsPanel::Group group, int index)
{
    // The panel model decides what a press does. Every family is repainted, so any change the
    // press makes elsewhere shows too.
    m_entry.panel().press(group, index);
    refreshPressed();
}

void OptionsPanelView::refreshPressed()
{
    const OptionsPanel &panel = m_entry.panel();
    for (const Family &f : m_families)
        for (int i = 0; i < static_cast<int>(f.keys.size()); ++i)
            f.keys[static_cast<size_t>(i)]->setDownState(panel.isPressed(f.group, i));
}

void OptionsPanelView::finish(bool written)
{
    // A false result from confirm or gift leaves the panel open and the screen disabled.
    if (!written)
        return;
    hide();
    emit closed();
}
