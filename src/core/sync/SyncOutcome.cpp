/*
 * Builds the fixed texts the exchanges show, and turns a caught exception into text, preferring a
 * DbError's own text over what().
 */
#include "SyncOutcome.h"

#include "store/SqlStatement.h"

namespace SyncTexts {

QString caption() { return QString::fromUtf8("提示"); }
QString receiveFailed() { return QString::fromUtf8("对不起，数据接收出错,请检查网络通讯!"); }
QString receiveDone() { return QString::fromUtf8("接收完成"); }

QString errorOf(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        return db->text();
    return QString::fromUtf8(error.what());
}

} // namespace SyncTexts
