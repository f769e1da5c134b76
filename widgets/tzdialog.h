#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

// Base of the library's and the client's dialogs: the library's window flags,
// and a record of how the dialog ended, so that a constructor that finds
// nothing to show can end the dialog at once (rejectLater() or accept()) and
// the caller's following exec() returns without showing an empty window.
class TzDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TzDialog(QWidget *parent = nullptr);
    ~TzDialog() override;

    bool isFinished() const;
    bool isRejected() const;
    // Ends the dialog with 0: exec() returns 0 from now on without showing it,
    // and the reject itself runs later on the event loop.
    void rejectLater();

    // Brings back the size and position the dialog had when it last ended
    // (under its class name and the suffix) and stores them again whenever it
    // ends; the default size applies when nothing was stored yet.
    void rememberGeometry(const QString &suffix = QString(), const QSize &defaultSize = QSize());

public slots:
    int exec() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void slotFinished(int result);

private:
    bool m_accepted = false;
    bool m_rejected = false;
    bool m_closed = false;
    bool m_geometrieMerken = false;
    QString m_geometrieSuffix;
};
