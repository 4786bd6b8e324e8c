#pragma once

// The window system's colours a form is designed with, by their role; each
// backend takes them from the window system's current scheme.
enum TColor {
    clBtnFace,     // the face of push buttons, also the background of dialogs
    clWindowText,  // text in windows
};
