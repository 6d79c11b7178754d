#pragma once

class QDialog;

namespace brisklet::ui {

// Rejects `dialog` as soon as it has painted itself once, as if closed by its close box, and
// says so on standard error ("shown: CAPTION"). For start-up measurements: the run then ends
// the moment its window is on screen.
void closeWhenShown(QDialog& dialog);

} // namespace brisklet::ui
