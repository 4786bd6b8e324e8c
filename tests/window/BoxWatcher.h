#pragma once

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "tests/window/QtPrinting.h"

#include <functional>
#include <vector>

// Answers the message boxes that open while it lives, as a user would: notes
// what each one shows and presses its OK button. The boxes are modal, so the
// code under test waits in the box's own loop meanwhile; the watcher looks
// for them from a timer that runs in that loop.
class BoxWatcher {
public:
    struct Box {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
        Qt::TextFormat textFormat;
        Qt::WindowModality modality;
        bool hasOwner;
    };

    BoxWatcher();

    const std::vector<Box>& Boxes() const { return boxes_; }

    // Runs while a box is open, before its OK button is pressed.
    std::function<void(QMessageBox&)> whileOpen;
    // Whether to press OK; a box not answered is left to close by itself.
    bool answer = true;

private:
    void Answer();

    QTimer timer_;
    std::vector<Box> boxes_;
    // The box seen last, noted once.
    QPointer<QMessageBox> seen_;
};
