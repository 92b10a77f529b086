#pragma once

class QApplication;

// The till's look: a Simplified Chinese font and touch-sized defaults.
namespace AppStyle {
void apply(QApplication &app);
}
