// The form's window on Windows: a top-level window of the application's form
// class whose client area scrolls.
#include "ui/win32/Win32FormBackend.h"

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/TabOrder.h"
#include "ui/win32/SystemError.h"
#include "ui/win32/Win32ApplicationBackend.h"
#include "ui/win32/WindowText.h"

#include <algorithm>
#include <string>

namespace {

// Command ids of the form's controls start above the ids the dialog manager
// sends on its own account (IDOK on Enter without a default button, IDCANCEL
// on Escape, ...), so that those name no control.
constexpr int kFirstControlId = 100;

// How far one press on a scroll bar's arrow scrolls, in pixels.
constexpr int kScrollLine = 8;

int SystemColourIndex(TColor colour)
{
    switch (colour) {
    case clBtnFace:
        return COLOR_BTNFACE;
    case clWindowText:
        return COLOR_WINDOWTEXT;
    }
    return COLOR_BTNFACE;
}

// A control's own style says whether it is hidden; a control of a window
// that is out of sight is not hidden itself.
bool CanTakeFocus(HWND control)
{
    return IsWindowEnabled(control) && (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

std::unique_ptr<FormBackend> MakeFormBackend(TForm& owner)
{
    return std::make_unique<Win32FormBackend>(owner);
}

Win32FormBackend::Win32FormBackend(TForm& owner) : owner_(owner), nextControlId_(kFirstControlId)
{
    // A sizeable frame with a title bar, system menu, minimise and maximise
    // boxes. Hidden until shown; the controls are not painted over.
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // Owned by the application window, which stands for the application on
    // the taskbar: the form has no entry of its own there.
    const Win32ApplicationBackend& application = Win32ApplicationOf(*Application);
    CreateWindowExA(0, MAKEINTATOM(application.FormClass()), "", style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, application.Window(), nullptr, GetModuleHandleA(nullptr),
                    static_cast<ObjectWindow*>(this));
    if (window_ == nullptr)
        ThrowSystemError("CreateWindowEx");
}

Win32FormBackend::~Win32FormBackend()
{
    if (window_ != nullptr)
        DestroyWindow(window_);
}

void Win32FormBackend::SetBounds(const WindowBounds& bounds)
{
    MoveWindow(window_, bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
}

WindowBounds Win32FormBackend::Bounds() const
{
    RECT outer{};
    GetWindowRect(window_, &outer);
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

void Win32FormBackend::SetCaption(std::string_view caption)
{
    SetWindowTextA(window_, std::string(caption).c_str());
}

std::string Win32FormBackend::Caption() const
{
    return WindowText(window_);
}

void Win32FormBackend::SetColor(TColor colour)
{
    backgroundColour_ = SystemColourIndex(colour);
    InvalidateRect(window_, nullptr, TRUE);
}

void Win32FormBackend::SetFont(std::string_view name, int pixelHeight, TColor colour)
{
    // A negative height asks for the character height without the leading:
    // the font's size in pixels. The family hint makes the font mapper pick a
    // sans-serif face where there is no face of that name.
    OwnedFont font(CreateFontA(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                               std::string(name).c_str()));
    for (const Control& control : controls_)
        SendMessageA(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    // The previous font goes only now that no control uses it.
    font_ = std::move(font);
    textColour_ = SystemColourIndex(colour);
}

HFONT Win32FormBackend::Font() const
{
    return font_ != nullptr ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void Win32FormBackend::AddControl(HWND control)
{
    SetWindowLongPtrA(control, GWLP_ID, nextControlId_++);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    controls_.push_back({control, {0, 0, 0, 0}, 0});
    ArrangeTabOrder();
}

void Win32FormBackend::RemoveControl(HWND control)
{
    std::erase_if(controls_, [control](const Control& c) { return c.window == control; });
    if (focusBefore_ == control)
        focusBefore_ = nullptr;
    if (window_ != nullptr)
        UpdateScrollBars();
}

void Win32FormBackend::PlaceControl(HWND control, const RECT& bounds)
{
    Control* placed = Find(control);
    if (placed == nullptr)
        return;
    placed->bounds = bounds;
    MoveWindow(control, bounds.left - scrolled_.x, bounds.top - scrolled_.y, bounds.right - bounds.left,
               bounds.bottom - bounds.top, TRUE);
    UpdateScrollBars();
}

void Win32FormBackend::SetTabOrder(HWND control, int order)
{
    if (Control* placed = Find(control)) {
        placed->tabOrder = order;
        ArrangeTabOrder();
    }
}

int Win32FormBackend::TabOrderOf(HWND control) const
{
    const Control* placed = Find(control);
    return placed != nullptr ? placed->tabOrder : 0;
}

Win32FormBackend::Control* Win32FormBackend::Find(HWND control)
{
    const auto found =
        std::find_if(controls_.begin(), controls_.end(), [control](const Control& c) { return c.window == control; });
    return found != controls_.end() ? &*found : nullptr;
}

const Win32FormBackend::Control* Win32FormBackend::Find(HWND control) const
{
    return const_cast<Win32FormBackend*>(this)->Find(control);
}

void Win32FormBackend::ArrangeTabOrder()
{
    // The dialog manager moves the focus along the child windows in their
    // z-order, the topmost first.
    std::vector<TabStop> stops;
    for (const Control& control : controls_)
        stops.push_back({control.tabOrder, true});
    HWND previous = HWND_TOP;
    for (std::size_t position : TabSequence(stops)) {
        SetWindowPos(controls_[position].window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = controls_[position].window;
    }
}

HWND Win32FormBackend::FirstInTabOrder() const
{
    std::vector<TabStop> stops;
    for (const Control& control : controls_)
        stops.push_back({control.tabOrder, CanTakeFocus(control.window)});
    const std::optional<std::size_t> first = ::FirstInTabOrder(stops);
    return first.has_value() ? controls_[*first].window : nullptr;
}

void Win32FormBackend::RememberFocus()
{
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window_, focus))
        focusBefore_ = focus;
}

void Win32FormBackend::RestoreFocus()
{
    const bool before = focusBefore_ != nullptr && Find(focusBefore_) != nullptr && CanTakeFocus(focusBefore_);
    if (const HWND control = before ? focusBefore_ : FirstInTabOrder())
        SetFocus(control);
}

void Win32FormBackend::UpdateScrollBars()
{
    // The extent runs from the client area's origin, not from the nearest
    // control: the room to the left of and above the controls is theirs too.
    SIZE extent{0, 0};
    for (const Control& control : controls_) {
        extent.cx = std::max(extent.cx, control.bounds.right);
        extent.cy = std::max(extent.cy, control.bounds.bottom);
    }

    // The room there is without scroll bars; a bar in one direction takes
    // room from the other, which may then need a bar as well.
    RECT client;
    GetClientRect(window_, &client);
    const LONG style = GetWindowLongA(window_, GWL_STYLE);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int width = client.right + ((style & WS_VSCROLL) != 0 ? barWidth : 0);
    const int height = client.bottom + ((style & WS_HSCROLL) != 0 ? barHeight : 0);
    bool horizontal = false;
    bool vertical = false;
    for (int round = 0; round < 2; ++round) {
        horizontal = width - (vertical ? barWidth : 0) < extent.cx;
        vertical = height - (horizontal ? barHeight : 0) < extent.cy;
    }

    // Windows shows a bar while its page is smaller than its range. Showing
    // or hiding one changes the client area, which comes back here as
    // WM_SIZE and finds the same.
    const auto setBar = [this](int bar, LONG extent, int page) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMax = std::max<LONG>(extent - 1, 0);
        info.nPage = static_cast<UINT>(std::max(page, 0));
        SetScrollInfo(window_, bar, &info, TRUE);
    };
    setBar(SB_HORZ, extent.cx, width - (vertical ? barWidth : 0));
    setBar(SB_VERT, extent.cy, height - (horizontal ? barHeight : 0));
    // A range that shrank moves the position back within it.
    ScrollTo(GetScrollPos(window_, SB_HORZ), GetScrollPos(window_, SB_VERT));
}

void Win32FormBackend::Scroll(int bar, WORD request)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window_, bar, &info);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= kScrollLine;
        break;
    case SB_LINEDOWN:
        position += kScrollLine;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    info.fMask = SIF_POS;
    info.nPos = position;
    // Windows keeps the position within the range.
    SetScrollInfo(window_, bar, &info, TRUE);
    ScrollTo(GetScrollPos(window_, SB_HORZ), GetScrollPos(window_, SB_VERT));
}

void Win32FormBackend::ScrollTo(int x, int y)
{
    const int dx = scrolled_.x - x;
    const int dy = scrolled_.y - y;
    if (dx == 0 && dy == 0)
        return;
    scrolled_ = {x, y};
    ScrollWindowEx(window_, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void Win32FormBackend::Close()
{
    ShowWindow(window_, SW_HIDE);
    owner_.WindowClosed();
}

void Win32FormBackend::Hide()
{
    ShowWindow(window_, SW_HIDE);
}

LRESULT Win32FormBackend::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // While a box keeps the window disabled, the window takes no input,
        // and a close request for it is refused like any other.
        if (IsWindowEnabled(window_))
            Close();
        return 0;
    case kHeldCloseRequest:
        // A window that has closed meanwhile (the run closed it) stays so.
        if (!IsWindowVisible(window_))
            return 0;
        if (IsWindowEnabled(window_))
            Close();
        else
            closeHeld_ = true;
        return 0;
    case WM_ENABLE:
        // The box that disabled the window has been dismissed; the request
        // is carried out once it has gone.
        if (wParam && closeHeld_) {
            closeHeld_ = false;
            PostMessageA(window_, kHeldCloseRequest, 0, 0);
        }
        return 0;
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
        // The application's end may destroy this window, so nothing of it is
        // touched afterwards.
        return Win32ApplicationOf(*Application).SessionMessage(message, wParam);
    case WM_SYSCOMMAND:
        // The main form's minimise box minimises the application, whose
        // taskbar entry it is.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && Application->MainForm() == &owner_) {
            Win32ApplicationOf(*Application).Minimize();
            return 0;
        }
        return DefWindowProcA(window_, message, wParam, lParam);
    case WM_ACTIVATE:
        // The focus goes back to the control that had it when the window
        // was left, or else to the first control in tab order.
        if (LOWORD(wParam) == WA_INACTIVE)
            RememberFocus();
        else if (HIWORD(wParam) == 0)  // not minimised
            RestoreFocus();
        return 0;
    case WM_SETFOCUS:
        RestoreFocus();
        return 0;
    case WM_COMMAND: {
        // What the dialog manager sends on its own account (Escape's
        // IDCANCEL, say) names no control, and does nothing.
        const auto control = reinterpret_cast<HWND>(lParam);
        if (control != nullptr && Find(control) != nullptr)
            return SendMessageA(control, kReflectedCommand, wParam, lParam);
        return 0;
    }
    case DM_GETDEFID: {
        // The dialog manager asks on Enter: a push button that has the focus
        // is the window's default button.
        const HWND focus = GetFocus();
        if (focus != nullptr && Find(focus) != nullptr &&
            (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0)
            return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(backgroundColour_));
        return 1;
    }
    case WM_CTLCOLORBTN: {
        // A control asks for the form's colours around and on it.
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(textColour_));
        SetBkColor(dc, GetSysColor(backgroundColour_));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(backgroundColour_));
    }
    case WM_SIZE:
        // A minimised window has no client area to speak of.
        if (wParam != SIZE_MINIMIZED)
            UpdateScrollBars();
        return 0;
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wParam));
        return 0;
    default:
        return DefWindowProcA(window_, message, wParam, lParam);
    }
}
