#pragma once

#include <QStyledItemDelegate>

#include <array>

// Paints one ticket line as a panel of three rows, white on black, maroon when selected.
class TicketListDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 62;
    static constexpr int kVisibleRows = 8;
    // Space kept on each side of a column's text, so neighbouring figures never touch.
    static constexpr int kCellPad = 3;

    // Where 名称, 单位, 单价, 数量 and 合计 stand across a line of the given width.
    struct Column
    {
        int left;
        int width;
        Qt::Alignment align;
    };
    static std::array<Column, 5> columns(int width);

    explicit TicketListDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
