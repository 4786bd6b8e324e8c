/*
 * Finds where an open box and its OK button lie on the screen, then probes its text view, if one
 * shows, by scrolling it.
 */
#include "tests/window/BoxLayout.h"

#include <QAbstractButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

BoxLayout LayoutOf(QMessageBox& box)
{
    BoxLayout seen;
    seen.available = box.screen()->availableGeometry();
    seen.frame = box.frameGeometry();
    seen.size = box.size();
    const QAbstractButton* ok = box.button(QMessageBox::Ok);
    const QRect okOnScreen(ok->mapToGlobal(QPoint()), ok->size());
    seen.okInSight = ok->isVisible() && seen.available.contains(okOnScreen) &&
                     QRect(box.mapToGlobal(QPoint()), box.size()).contains(okOnScreen);
    // Without a visible view viewText stays unset, which is how a caller recognises the standard
    // box.
    if (auto* view = box.findChild<QTextEdit*>(); view != nullptr && view->isVisible()) {
        seen.viewText = view->toPlainText();
        seen.textScrolls = view->verticalScrollBar()->maximum() > 0;
        seen.linesFitTheView = view->document()->idealWidth() <= view->viewport()->width();
        view->moveCursor(QTextCursor::End);
        view->ensureCursorVisible();
        // The cursor's rectangle is in viewport coordinates, so it lies within the viewport's own
        // only once scrolled into sight.
        seen.endReachable = view->viewport()->rect().contains(view->cursorRect());
    }
    return seen;
}
