#pragma once

#include <QMessageBox>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// What a test sees of an open message box and its place on the screen.
struct BoxLayout {
    QRect available;         // the available area of the box's screen
    QRect frame;             // the box with its frame, on the screen
    QSize size;              // without the frame
    bool okInSight = false;  // inside the box and the available area
    // Only when the text is in a view that scrolls: what the view shows,
    // whether it scrolls, whether its longest line fits its width, and
    // whether the text's end comes into sight when scrolled to the end.
    std::optional<QString> viewText;
    bool textScrolls = false;
    bool linesFitTheView = false;
    bool endReachable = false;
};

// Scrolls the box's text to its end, if it is in a view that scrolls.
BoxLayout LayoutOf(QMessageBox& box);
