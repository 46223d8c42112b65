/*
 * Restores the main window's position and size at start and stores them at close. PlaceWindow
 * reads the stored values and measures the primary screen, then hands both to PlaceMainWindow,
 * which is plain arithmetic on numbers. StorePlacement writes the same keys back and syncs them.
 */
#include "WindowPlacement.h"

#include "ProgramSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect PlaceMainWindow(const TStoredPlacement& stored, int screenWidth, int workAreaHeight) {
    int left = 0, top = 0, width = 0, height = 0;
    // A window stored as maximised starts from all zeros, so its normal size becomes the centred
    // default.
    if (stored.exists && !stored.fullScreen) {
        left = stored.left;
        top = stored.top;
        width = stored.width;
        height = stored.height;
    }
    // A zero sum means nothing usable is stored across the screen. For example, a 1920-wide screen
    // gives width 800 at left (1920 - 800) / 2 = 560.
    if (left + width == 0) {
        width = kMinWindowWidth;
        left = (screenWidth - kMinWindowWidth) / 2;
    }
    if (top + height == 0) {
        height = kMinWindowHeight;
        top = (workAreaHeight - kMinWindowHeight) / 2;
    }
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    // Too wide for what is left to the right. For example, on a 1280-wide screen a window at left
    // 700 with width 900 has only 580 to its right, so it becomes 800 wide at left 480.
    if (screenWidth - left < width) {
        width = kMinWindowWidth;
        left = screenWidth - kMinWindowWidth;
    }
    if (workAreaHeight - top < height) {
        height = kMinWindowHeight;
        top = workAreaHeight - kMinWindowHeight;
    }
    // Clamped again because a screen narrower than the minimum makes the step above negative; the
    // window then overhangs on the right.
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    return QRect(left, top, width, height);
}

bool PlaceWindow(QWidget& window, const TProgramSettings& settings) {
    TStoredPlacement stored;
    stored.exists = settings.exists();
    stored.fullScreen = settings.readBool(TProgramSettings::kFullScreen).value_or(false);
    stored.left = settings.readInt(TProgramSettings::kLeft).value_or(0);
    stored.top = settings.readInt(TProgramSettings::kTop).value_or(0);
    stored.width = settings.readInt(TProgramSettings::kWidth).value_or(0);
    stored.height = settings.readInt(TProgramSettings::kHeight).value_or(0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 1024 x 768 is assumed.
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    const int workHeight = screen ? screen->availableGeometry().height() : 768;
    const QRect r = PlaceMainWindow(stored, screenWidth, workHeight);
    window.move(r.topLeft());
    window.resize(r.size());
    return stored.fullScreen;
}

void StorePlacement(const QWidget& window, TProgramSettings& settings) {
    const bool maximized = window.isMaximized();
    // A maximised window keeps the size it will come back to.
    const QRect r = maximized ? window.normalGeometry() : QRect(window.pos(), window.size());
    settings.write(TProgramSettings::kFullScreen, maximized);
    settings.write(TProgramSettings::kLeft, r.x());
    settings.write(TProgramSettings::kTop, r.y());
    settings.write(TProgramSettings::kWidth, r.width());
    settings.write(TProgramSettings::kHeight, r.height());
    settings.sync();
}
