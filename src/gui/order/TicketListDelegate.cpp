/*
 * Draws each ticket line as three stacked text rows in a fixed-height panel: the five figures
 * across the top, process note and instruction in the middle, additions note at the bottom.
 * columns() splits a given width into five column rectangles. paint() reads every text from the
 * model's custom roles on the index it is handed, so column 0's index is enough for the whole
 * line. sizeHint() gives every row the same height whatever its content.
 */
#include "TicketListDelegate.h"

#include "TicketListModel.h"

#include <QPainter>

namespace {

constexpr int kPad = 4;
constexpr int kCellPad = TicketListDelegate::kCellPad;

QColor maroon()
{
    return QColor(128, 0, 0);
}

} // namespace

// Each column but the last gets its percentage of the inner width, rounded down, and the last
// takes the remainder so the row ends exactly kPad from the right edge. For width 400: inner is
// 392, widths are 137, 50, 74 and 43 at lefts 4, 141, 191 and 265, and the last column starts at
// 308 and gets 400 - 4 - 308 = 88.
std::array<TicketListDelegate::Column, 5> TicketListDelegate::columns(int width)
{
    // Shares in percent: the name takes what the figures leave.
    static constexpr std::array<int, 5> shares{35, 13, 19, 11, 22};
    static constexpr std::array<Qt::Alignment, 5> aligns{
        Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignRight};
    const int inner = width - 2 * kPad;
    std::array<Column, 5> result{};
    int left = kPad;
    for (size_t i = 0; i < shares.size(); ++i) {
        const int w = i + 1 == shares.size() ? width - kPad - left : inner * shares[i] / 100;
        result[i] = Column{left, w, aligns[i] | Qt::AlignVCenter};
        left += w;
    }
    return result;
}

void TicketListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The painter's state is saved and restored around the drawing because the same painter goes
    // on to draw the other items.
    painter->save();
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(r, selected ? maroon() : QColor(Qt::black));
    painter->setPen(QColor(70, 70, 70));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->setPen(Qt::white);

    QFont bold = option.font;
    bold.setBold(true);
    QFont small = option.font;
    // Two pixels smaller than the item font, but never under 10; a font sized in points reports a
    // pixel size of -1, which also ends at 10.
    small.setPixelSize(qMax(10, option.font.pixelSize() - 2));

    // For the 62-pixel row, the top row gets 24 pixels and the two note rows get 19 each, which
    // adds up to the full height.
    const int firstHeight = r.height() * 2 / 5;
    const int otherHeight = (r.height() - firstHeight) / 2;
    const QRect first(r.left(), r.top(), r.width(), firstHeight);
    const QRect second(r.left() + kPad, first.bottom() + 1, r.width() - 2 * kPad, otherHeight);
    const QRect third(second.left(), second.bottom() + 1, second.width(), otherHeight);

    const auto cols = columns(r.width());
    const std::array<int, 5> roles{TicketListModel::NameRole, TicketListModel::UnitRole,
                                   TicketListModel::UnitPriceRole, TicketListModel::QuantityRole,
                                   TicketListModel::LineTotalRole};
    for (size_t i = 0; i < cols.size(); ++i) {
        painter->setFont(i == 0 ? bold : option.font);
        const QRect cell = QRect(r.left() + cols[i].left, first.top(), cols[i].width, first.height())
                               .adjusted(kCellPad, 0, -kCellPad, 0);
        const QString text = painter->fontMetrics().elidedText(index.data(roles[i]).toString(), Qt::ElideRight,
                                                               cell.width());
        painter->drawText(cell, static_cast<int>(cols[i].align), text);
    }

    painter->setFont(small);
    const QFontMetrics fm = painter->fontMetrics();
    const QString note = index.data(TicketListModel::ProcessNoteRole).toString();
    const QString instruction = index.data(TicketListModel::InstructionRole).toString();
    // The instruction keeps its place on the right; the note gives way when both are long.
    const QString right = fm.elidedText(instruction, Qt::ElideRight, second.width() / 2);
    const int rightWidth = fm.horizontalAdvance(right);
    // The note gets what the instruction's drawn width leaves, less a gap of 2 * kPad, so the two
    // texts never overlap.
    const QString left = fm.elidedText(note, Qt::ElideRight, second.width() - rightWidth - 2 * kPad);
    painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter, left);
    painter->drawText(second, Qt::AlignRight | Qt::AlignVCenter, right);
    painter->drawText(third, Qt::AlignLeft | Qt::AlignVCenter,
                      fm.elidedText(index.data(TicketListModel::AdditionsNoteRole).toString(), Qt::ElideRight,
                                    third.width()));
    painter->restore();
}

QSize TicketListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), kRowHeight);
}
