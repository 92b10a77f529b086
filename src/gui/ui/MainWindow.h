#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>

class QAbstractButton;
class QLabel;

// The main screen's frame: toolbar, ticket area, order area and status bar. The assembly fills the
// areas and lays the overlay groups over them; the frame knows no database and no session.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kToolbarHeight = 57;
    static constexpr int kTicketAreaWidth = 311;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QWidget *toolbar() const { return m_toolbar; }        // Panel1
    QWidget *ticketArea() const { return m_ticketArea; }  // Panel2
    QWidget *orderArea() const { return m_orderArea; }    // Panel3
    // Parent of every overlay group: overlays stay usable while the three panels are disabled.
    QWidget *overlayHost() const { return m_host; }

    // The toolbar keys.
    QAbstractButton *orderKey() const { return m_keys.at(0); }    // 点单
    QAbstractButton *discountKey() const { return m_keys.at(1); } // 打折
    QAbstractButton *reprintKey() const { return m_keys.at(2); }  // 重打小票
    QAbstractButton *drawerKey() const { return m_keys.at(3); }   // 开钱箱
    QAbstractButton *cashierKey() const { return m_keys.at(4); }  // 收银员设置
    QAbstractButton *settingsKey() const { return m_keys.at(5); } // 系统设置
    QAbstractButton *exitKey() const { return m_keys.at(6); }     // 退出

    QLabel *statusPanel(int index) const { return m_panels.value(index); }
    // Panels 1, 2, 3 and 6: who signed in, when, on which shift.
    void showSignedIn(const QString &userName, const QString &userId, const QString &loginTime,
                      const QString &shift);
    // Panel 4: a passing note for the cashier (the last back-office update, a receipt not printed).
    void showNote(const QString &text);

    // True once the sign-in (or the start-up) ended the program.
    bool programEnded() const { return m_programEnded; }
    // Closes the window for good, which ends the program.
    void endProgram();

signals:
    // Once, on the first activation or right after the first show, whichever comes first.
    void signInRequested();
    void programEndRequested();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildToolbar();
    void buildStatusBar();
    void requestSignIn();

    QWidget *m_host;
    QWidget *m_toolbar;
    QWidget *m_ticketArea;
    QWidget *m_orderArea;
    QList<QAbstractButton *> m_keys;
    QList<QLabel *> m_panels;
    bool m_signInStarted = false;
    bool m_programEnded = false;
};
