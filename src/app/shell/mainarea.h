#pragma once

#include <QMdiArea>
#include <QPixmap>

namespace zs {

// The main window's workspace: the working window lives here, over an
// optional background picture shown centred and scaled to fit.
class TMainArea : public QMdiArea
{
    Q_OBJECT

public:
    explicit TMainArea(QWidget* parent = nullptr);

    // Loads the background picture; false when the file is missing or unreadable.
    bool SetBackgroundPicture(const QString& fileName);
    bool HasBackgroundPicture() const { return !picture_.isNull(); }

Q_SIGNALS:
    // A double click on the empty workspace.
    void backgroundDoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QPixmap picture_;
    QPixmap scaled_;
};

} // namespace zs
