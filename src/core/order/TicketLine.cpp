/*
 * Cuts the text fields of a ticket line to the widths the schema reports for their tl_sales
 * columns, using the GBK truncation helper. ticketNumber and the card and promotion texts are left
 * uncut.
 */
#include "TicketLine.h"

#include "store/GbkText.h"
#include "store/Schema.h"

namespace {

void fit(QString &value, const char *column)
{
    const int w = Schema::width(QStringLiteral("tl_sales"), QString::fromUtf8(column));
    // A column whose reported width is 0 or less is left as it is.
    if (w > 0)
        value = Gbk::truncated(value, w);
}

} // namespace

void TicketLine::fitToColumns()
{
    fit(status, "状态");
    fit(code, "编码");
    fit(name, "名称");
    fit(unit, "单位");
    fit(barcode, "条形码");
    fit(categoryCode, "类别代码");
    fit(processNote, "加工备注");
    fit(additionsNote, "加料备注");
    fit(registerCode, "收银机代码");
    fit(cashierCode, "收银员代码");
    fit(processState, "加工状态");
    fit(sugar, "加糖");
    fit(temperature, "加温");
    fit(ice, "加冰");
    fit(milk, "加奶味");
    fit(instruction, "加工说明");
}
