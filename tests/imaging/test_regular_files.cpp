// Originals that are no regular files: every reader refuses them with the reason instead of
// reading without end or blocking on the open.
#include "imaging/ExifText.h"
#include "imaging/FileIO.h"
#include "imaging/ImagingContext.h"
#include "imaging/PictureHeader.h"
#include "imaging/PictureIO.h"

#include "ImagingTestSupport.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

using namespace kelmo::imaging;
using namespace kelmo::imaging::test;

namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Four paths that are not plain regular files are built in a temporary folder, and every reader is
// run on each one, so all of them must agree on the same reason.
TEST(RegularFiles, DevicesFifosAndEndlessFilesAreRefusedWithTheReason)
{
    TempFolder folder;
    // Opening a FIFO for reading blocks until a writer appears, so this case hangs the test if any
    // reader opens the file before checking its type.
    ASSERT_EQ(::mkfifo((folder / "pipe.jpg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero.jpg");
    // The link reports the FIFO reason too, so the check follows links rather than looking at the
    // link itself.
    fs::create_symlink(folder / "pipe.jpg", folder / "link to pipe.png");
    // A regular file whose size says 0 while reading gives more: nothing past its size is read.
    fs::create_symlink("/proc/self/status", folder / "status.jpg");
    struct Case {
        const char *name;
        const char *reason;
    };
    const Case cases[] = {
        {"zero.jpg", "it is a character device, not a regular file"},
        {"pipe.jpg", "it is a FIFO, not a regular file"},
        {"link to pipe.png", "it is a FIFO, not a regular file"},
        {"status.jpg", "the file is empty"},
    };
    ImagingContext context;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / c.name;
        try {
            LoadPicture(context, path);
            ADD_FAILURE() << "loaded";
        } catch (const ImageError &error) {
            EXPECT_THAT(error.what(), HasSubstr(c.reason));
        }
        EXPECT_EQ(PictureFileSize(path), std::nullopt);
        EXPECT_FALSE(ReadExifFields(path).hasExif);
        // status.jpg is a regular file, so it has no not-regular reason and ReadFileBytes returns
        // nothing instead of throwing; only the picture reader calls it empty.
        if (std::string_view(c.name) != "status.jpg") {
            EXPECT_EQ(ReadExifText(path, true), "File Name: " + std::string(c.name) + "<br>Exif Error: " + c.reason);
            EXPECT_EQ(NotRegularFileReason(path), c.reason);
            try {
                ReadFileBytes(path);
                ADD_FAILURE() << "read";
            } catch (const ImageError &error) {
                EXPECT_EQ(std::string(error.what()), "cannot read " + path.string() + ": " + c.reason);
            }
        } else {
            EXPECT_TRUE(ReadFileBytes(path).empty());
        }
    }
    // A missing path is not refused here: the empty reason leaves the error to whatever open
    // follows.
    EXPECT_EQ(NotRegularFileReason(folder / "missing.jpg"), "") << "the open says why";
}

}
