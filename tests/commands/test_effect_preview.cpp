/*
 * Checks the effect preview and the return to the saved effect. PreviewEffectImage builds a bitmap
 * of the requested size from a project picture, with the thumbnail effect applied, and gives an
 * empty bitmap for an unreadable original or an index beyond the list. RestoreSavedEffect puts
 * back the effect and amount last written by WriteProject and clears the project's modified state.
 */
#include "commands/EffectPreview.h"
#include "core/AlbumProject.h"
#include "core/ProjectFile.h"

#include "PictureFiles.h"
#include "TestSupport.h"

#include <QDir>

using namespace kelmo;

// One 200x150 picture at index 0, with the album, thumbnails and images folders set under the
// temporary folder.
class EffectPreviewTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        writePicture(path("photos/a.jpg"), 200, 150);
        project.style.setText(keys::albumFolder, path("album/"));
        project.style.setText(keys::thumbnailsFolder, path("album/thumbs/"));
        project.style.setText(keys::imagesFolder, path("album/images/"));
        project.images.push_back(project.entryFor(path("photos/a.jpg")));
    }
    AlbumProject project;
};

TEST_F(EffectPreviewTest, ShowsTheCompressedPictureWithTheEffect)
{
    const imaging::Size size{80, 60};
    setChoice(project.style, keys::thumbnailEffect, Effect::None);
    const imaging::Bitmap plain = PreviewEffectImage(project, 0, size);
    ASSERT_EQ(plain.size(), size);
    setChoice(project.style, keys::thumbnailEffect, Effect::Invert);
    const imaging::Bitmap inverted = PreviewEffectImage(project, 0, size);
    ASSERT_EQ(inverted.size(), size);
    // Every 97th byte is compared; an inverted byte is 255 minus the plain one, so 40 becomes 215.
    for (std::size_t i = 0; i < plain.pixels.size(); i += 97)
        EXPECT_EQ(int(inverted.pixels[i]), 255 - plain.pixels[i]) << i;

    project.style.setFlag(keys::jpeg2000, true);
    // JPEG 2000 output still gives a preview of the requested size.
    EXPECT_EQ(PreviewEffectImage(project, 0, size).size(), size);

    writeBytes(path("photos/a.jpg"), "gone bad");
    // Index 5 lies past the single picture, which also gives an empty bitmap.
    EXPECT_TRUE(PreviewEffectImage(project, 0, size).empty());
    EXPECT_TRUE(PreviewEffectImage(project, 5, size).empty());
}

TEST_F(EffectPreviewTest, ClosingGoesBackToTheSavedEffect)
{
    setChoice(project.style, keys::thumbnailEffect, Effect::Saturation);
    project.style.setInteger(keys::thumbnailEffectAmount, 7);
    // Saturation with amount 7 is what the project file holds; the values set after it are not
    // saved.
    ASSERT_TRUE(WriteProject(project, path("p.dps")).ok());
    setChoice(project.style, keys::thumbnailEffect, Effect::GreyBrighter);
    project.style.setInteger(keys::thumbnailEffectAmount, 20);
    project.state.setModified(true);
    RestoreSavedEffect(project);
    EXPECT_EQ(project.style.integer(keys::thumbnailEffect), 9);
    EXPECT_EQ(project.style.integer(keys::thumbnailEffectAmount), 7);
    // Going back to the saved values also clears the modified mark.
    EXPECT_FALSE(project.state.isModified());
}
