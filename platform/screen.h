#pragma once
// The size of the screen in twips, which the windows scale their design sizes by. The front end
// sets the real one; tests and the headless program keep the design size of 1024 x 768 pixels.
namespace platform {

struct ScreenSize {
    static constexpr int kTwipsPerPixel = 15;

    int widthTwips = 1024 * kTwipsPerPixel;
    int heightTwips = 768 * kTwipsPerPixel;

    static constexpr ScreenSize FromPixels(int width, int height) {
        return {width * kTwipsPerPixel, height * kTwipsPerPixel};
    }
};

}  // namespace platform
