#include "DataModule.h"

#include "store/LocalDatabase.h"
#include "store/Prompter.h"
#include "store/SqlStatement.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

DataModule::DataModule(const QString &programDir)
{
    if (!QFileInfo::exists(fileName())) {
        Prompter::show(QStringLiteral("对不起,当前目录下找不到tealux.mdb文件!程序不能继续!"), QStringLiteral("提示"),
                       Prompter::Icon::Warning);
        m_endRequested = true;
        return;
    }
    try {
        LocalDatabase::open(QDir(programDir).filePath(fileName()), localName());
    } catch (const DbError &error) {
        Prompter::show(QStringLiteral("数据库打开失败!,请检查数据库文件是否有误!\r\n") + error.text(),
                       QStringLiteral("提示"), Prompter::Icon::Information);
        m_endRequested = true;
    }
}

DataModule::~DataModule()
{
    if (QSqlDatabase::contains(backOfficeName())) {
        {
            QSqlDatabase db = QSqlDatabase::database(backOfficeName(), false);
            if (db.isOpen()) {
                db.close();
                if (db.lastError().isValid())
                    Prompter::show(QStringLiteral("断开后台数据库异常!\r\n") + db.lastError().text(),
                                   QStringLiteral("提示"), Prompter::Icon::Information);
            }
        }
        QSqlDatabase::removeDatabase(backOfficeName());
    }
    LocalDatabase::close(localName());
}

QSqlDatabase DataModule::pos() const
{
    return QSqlDatabase::database(localName(), false);
}

QSqlDatabase DataModule::posmis() const
{
    return QSqlDatabase::database(backOfficeName(), false);
}
