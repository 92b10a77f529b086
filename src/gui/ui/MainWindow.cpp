/*
 * Builds the main screen: a central host with the toolbar above a fixed-width ticket area and a
 * stretching order area, a row of seven touch keys, and a status bar of seven fixed-width panels.
 * Later texts reach the panels through fitText(), which shrinks the font rather than widening the
 * panel. The sign-in is requested once, from either window activation or a deferred call after the
 * first show, and the signal is delivered through the event loop.
 */
#include "MainWindow.h"

#include "ui/TouchButton.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The panels keep their widths; a longer text gets a smaller font instead of being cut.
void fitText(QLabel *panel, const QString &text)
{
    QFont font = panel->font();
    // Example: a 150-pixel panel with a 1-pixel frame leaves 150 - 2 - 2 = 146 pixels. Sizes 11
    // down to 8 are tried, and if none fits, the text is drawn at 8 and clipped, with the whole
    // text kept in the tooltip.
    const int room = panel->width() - 2 * panel->frameWidth() - 2;
    for (int size = 11; size >= 8; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            break;
    }
    panel->setFont(font);
    panel->setText(text);
    panel->setToolTip(text);
}
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("茗岚系统ver2.1 (自动支持触摸屏)  "));
    resize(1024, 768);

    m_host = new QWidget(this);
    m_host->setObjectName(QStringLiteral("mainHost"));
    setCentralWidget(m_host);

    m_toolbar = new QWidget(m_host);
    m_toolbar->setObjectName(QStringLiteral("Panel1"));
    m_toolbar->setFixedHeight(kToolbarHeight);
    m_ticketArea = new QWidget(m_host);
    m_ticketArea->setObjectName(QStringLiteral("Panel2"));
    m_ticketArea->setFixedWidth(kTicketAreaWidth);
    m_orderArea = new QWidget(m_host);
    m_orderArea->setObjectName(QStringLiteral("Panel3"));
    for (QWidget *panel : {m_toolbar, m_ticketArea, m_orderArea}) {
        panel->setAutoFillBackground(true);
        // Lets style-sheet backgrounds paint on these plain widgets.
        panel->setAttribute(Qt::WA_StyledBackground);
    }

    auto *below = new QHBoxLayout;
    below->setContentsMargins(0, 0, 0, 0);
    below->setSpacing(2);
    below->addWidget(m_ticketArea);
    below->addWidget(m_orderArea, 1);
    auto *frame = new QVBoxLayout(m_host);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(2);
    frame->addWidget(m_toolbar);
    frame->addLayout(below, 1);

    buildToolbar();
    buildStatusBar();
    connect(exitKey(), &QAbstractButton::clicked, this, &QWidget::close);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildToolbar()
{
    const QList<std::pair<QString, QString>> keys{
        {QStringLiteral("LbSpeedButton39"), QStringLiteral("点    单")},
        {QStringLiteral("LbSpeedButton38"), QStringLiteral("打    折")},
        {QStringLiteral("LbSpeedButton36"), QStringLiteral("重打小票")},
        {QStringLiteral("LbSpeedButton41"), QStringLiteral(" 开钱箱")},
        {QStringLiteral("LbSpeedButton37"), QStringLiteral("收银员设置")},
        {QStringLiteral("LbSpeedButton40"), QStringLiteral("系统设置")},
        {QStringLiteral("LbSpeedButton35"), QStringLiteral("退    出")}};
    auto *row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(6);
    // The object names are what lookups by name depend on, such as the till finding the order and
    // discount keys for its order screen.
    for (const auto &[name, caption] : keys) {
        auto *key = new TouchButton(name, caption, m_toolbar);
        // Six pixels less than the bar height matches the 3-pixel top and bottom margins of the
        // row.
        key->setFixedSize(132, kToolbarHeight - 6);
        QFont font = key->font();
        font.setPixelSize(16);
        key->setFont(font);
        row->addWidget(key);
        m_keys.append(key);
    }
    row->addStretch();
}

void MainWindow::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    setStatusBar(bar);
    const int widths[] = {150, 80, 50, 200, 200, 50, 50};
    int index = 0;
    for (int width : widths) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(index++));
        panel->setFixedWidth(width);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMargin(0);
        QFont font = panel->font();
        font.setPixelSize(11);
        panel->setFont(font);
        bar->addWidget(panel);
        m_panels.append(panel);
    }
    m_panels[0]->setText(QStringLiteral("显示器适用频率:1024X768"));
    // Panel 5 is the caption for the shift value that showSignedIn() writes into panel 6.
    m_panels[5]->setText(QStringLiteral("班次"));
}

void MainWindow::showSignedIn(const QString &userName, const QString &userId, const QString &loginTime,
                              const QString &shift)
{
    fitText(m_panels[1], QStringLiteral("用户:") + userName);
    fitText(m_panels[2], userId);
    fitText(m_panels[3], loginTime);
    fitText(m_panels[6], shift);
}

void MainWindow::showNote(const QString &text)
{
    fitText(m_panels[4], text);
}

void MainWindow::endProgram()
{
    // The flag is set before closing, so anything run during the close already sees the program as
    // ended.
    m_programEnded = true;
    close();
    emit programEndRequested();
}

bool MainWindow::event(QEvent *event)
{
    // Activation is one of the two triggers for the sign-in; the event still goes on to normal
    // handling.
    if (event->type() == QEvent::WindowActivate)
        requestSignIn();
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Under X without a window manager the window may never become active.
    QTimer::singleShot(0, this, &MainWindow::requestSignIn);
}

void MainWindow::requestSignIn()
{
    // Activation and the deferred call after show can both arrive; only the first one gets
    // through.
    if (m_signInStarted)
        return;
    m_signInStarted = true;
    // Run from the event loop, not inside the activation or show that asked for it.
    QMetaObject::invokeMethod(this, &MainWindow::signInRequested, Qt::QueuedConnection);
}
