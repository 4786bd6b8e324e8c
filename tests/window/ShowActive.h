#pragma once

class TForm;

// Shows `form` and makes it the active window, as a user's click on it
// would; a fatal test failure when it does not become active.
void ShowActive(TForm& form);
