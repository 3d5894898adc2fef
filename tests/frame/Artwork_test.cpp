// The pictures built into the program: each loads from the resources (drawn at build time)
// at the size its window is laid out for, and the About box's artwork covers the whole box.
#include "frame/AboutBox.h"
#include "frame/ModeIndicator.h"

#include <gtest/gtest.h>

#include <gdkmm/pixbuf.h>
#include <gtkmm/main.h>

#include <string>

namespace wayfend {
namespace {

class Artwork : public ::testing::Test {
protected:
    // The C++ wrappers of the toolkit's types and errors, without opening a display.
    static void SetUpTestSuite() { Gtk::Main::init_gtkmm_internals(); }
};

TEST_F(Artwork, EveryPictureLoadsAtItsSize)
{
    struct Case {
        const char* resource;
        int width;
        int height;
    };
    const Case cases[] = {
        {kAboutArtworkResource, kAboutArtworkWidth, kAboutArtworkHeight},
        {kModeTilesResource, 2 * kModeTileSize, kModeTileSize},
        {kModeTilesFlatResource, 2 * kModeTileSize, kModeTileSize},
        // The sites tree's item images.
        {"/org/wayfend/artwork/tree-page.png", 18, 15},
        {"/org/wayfend/artwork/tree-page-lined.png", 18, 15},
    };
    for (const Case& c : cases) {
        Glib::RefPtr<Gdk::Pixbuf> picture;
        try {
            picture = Gdk::Pixbuf::create_from_resource(c.resource);
        } catch (const Glib::Error& error) {
            ADD_FAILURE() << c.resource << ": " << error.what();
            continue;
        }
        ASSERT_TRUE(picture) << c.resource;
        EXPECT_EQ(picture->get_width(), c.width) << c.resource;
        EXPECT_EQ(picture->get_height(), c.height) << c.resource;
    }
}

// The box paints the artwork as its whole background: no pixel of it may be see-through.
TEST_F(Artwork, AboutArtworkIsOpaque)
{
    Glib::RefPtr<Gdk::Pixbuf> artwork = Gdk::Pixbuf::create_from_resource(kAboutArtworkResource);
    ASSERT_TRUE(artwork);
    if (!artwork->get_has_alpha())
        return;
    const guint8* pixels = artwork->get_pixels();
    const int channels = artwork->get_n_channels();
    int seeThrough = 0;
    for (int y = 0; y < artwork->get_height(); ++y)
        for (int x = 0; x < artwork->get_width(); ++x)
            seeThrough += pixels[y * artwork->get_rowstride() + x * channels + 3] != 255;
    EXPECT_EQ(seeThrough, 0);
}

}  // namespace
}  // namespace wayfend
