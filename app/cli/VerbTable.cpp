/*
 * Holds the fixed table of kelmo-cli verbs that AllVerbs hands out. Each row gives a verb's name,
 * its argument text for help, the fewest and most arguments it takes, its options and the function
 * that runs it. Option arrays shared by several verbs are built from the named options
 * kDropMissing and kForce, so their text stays the same everywhere. Everything is constexpr, so
 * the table is built at compile time and outlives any caller of AllVerbs.
 */
#include "Verbs.h"

namespace {

// A switch: a nullptr valueName means the option takes no value, and required stays false.
constexpr VerbOption kDropMissing{"drop-missing", nullptr,
                                  "Open the project also when original pictures are missing, leaving them out."};
constexpr VerbOption kForce{"force", nullptr, "Replace what is in the way instead of refusing."};

// The option set for the verbs that open one project and need nothing more; verbs with options of
// their own list kDropMissing beside them.
constexpr VerbOption kProjectOptions[] = {kDropMissing};
constexpr VerbOption kCreateAllOptions[] = {kDropMissing,
                                            {"full", nullptr, "Remake every thumbnail and web image, also those up to date."}};
constexpr VerbOption kGetOptions[] = {
    kDropMissing, {"names", nullptr, "Put each setting's readable name (as set takes it too) and a tab before its line."}};
constexpr VerbOption kSaveAsOptions[] = {kDropMissing, kForce};
// new opens no existing project, so it has no --drop-missing; its three options marked true must
// all be given.
constexpr VerbOption kNewOptions[] = {
    {"photos", "DIR", "The folder whose pictures make the album.", true},
    {"album", "DIR", "The folder the album is written to.", true},
    {"project", "NAME", "The project's name; the project file goes to the projects folder.", true},
    {"title", "TEXT", "The album's title (default: the project's name)."},
    {"theme", "NAME", "An installed theme (see the verb themes), letter case ignored."},
    {"name", "NAME", "Your name for the copyright line; without --name and --email the album has none."},
    {"email", "ADDRESS", "Your e-mail address for the copyright line's mail link."},
    {"homepage", "URL", "Your home page (http:// or https://) for the copyright line's link."},
    kForce,
};

// Each description starts with "add:" because the account verb lists add, list and delete under
// this one option set.
constexpr VerbOption kAccountOptions[] = {
    {"server", "HOST", "add: the FTP server's host name (with --proxy: the proxy's)."},
    {"user", "USER", "add: the user name."},
    {"password-stdin", nullptr,
     "add: read the password from the first line of standard input (with --proxy: the destination's)."},
    {"port", "N", "add: the server's port (default 21; with --proxy: the proxy's)."},
    {"active", nullptr, "add: use active mode (the server connects back) instead of passive mode."},
    {"passive", nullptr, "add: use passive mode (the default)."},
    {"security", "none|try|require",
     "add: explicit TLS: required (the default), if offered, or none; the last two allow a plain connection."},
    {"remote-dir", "DIR", "add: the remote folder Publish Album uploads to."},
    {"proxy", "none|user-site", "add: reach the server through an FTP proxy that takes USER user@host (default none)."},
    {"destination-server", "HOST", "add: with --proxy, the FTP server behind the proxy."},
    {"destination-port", "N", "add: with --proxy, that server's port (default 21)."},
    {"destination-user", "USER", "add: with --proxy, the user name on that server."},
};
// --account is the one required option of publish.
constexpr VerbOption kPublishOptions[] = {
    {"account", "NAME", "The FTP account to publish with.", true},
    {"dry-run", nullptr, "Only list what would be uploaded, deleted and left: logs in and lists the remote folders."},
    {"offline", nullptr, "With --dry-run: plan from the album and the last publish's record alone, without connecting."},
    {"replace-existing", nullptr,
     "Replace remote files that Kelmo did not upload, or that were changed on the server; they are Kelmo's from then on."},
    {"verify", nullptr, "Compare every remote folder of the last publish with the album, not only those written to."},
};

// collect works on a collect file rather than a project, so it takes a project only through an
// optional --project.
constexpr VerbOption kCollectOptions[] = {
    {"project", "PROJECT.dps", "The project whose columns and copyright the page takes (default: the start values)."},
};

// Each row's minArgs and maxArgs count the arguments after the verb name. kAnyNumber (1 << 20)
// serves as the open upper bound where a list follows, as for add-images with PROJECT.dps FILE...
// and at least 2 arguments. Rows with {} get an empty options span, so folders, themes and
// set-image-path list no options. new lists no arguments, because everything it needs arrives as
// options. account takes 1 or 2 arguments, so list needs no name while add and delete take one.
constexpr Verb kVerbs[] = {
    {"folders", "", 0, 0, {}, "Shows the program, data and projects folders and the mode.", VerbFolders},
    {"themes", "", 0, 0, {}, "Lists the installed themes.", VerbThemes},
    {"new", "", 0, 0, kNewOptions, "Makes a new project from a folder of pictures and writes its whole album.", VerbNew},
    {"create-all", "PROJECT.dps", 1, 1, kCreateAllOptions,
     "Makes the thumbnails and web images that are out of date, every page, then saves the project.", VerbCreateAll},
    {"create-pages", "PROJECT.dps", 1, 1, kProjectOptions, "Writes the stylesheet and every page.", VerbCreatePages},
    {"create-html", "PROJECT.dps", 1, 1, kProjectOptions, "Writes every page but the stylesheet.", VerbCreateHtml},
    {"create-css", "PROJECT.dps", 1, 1, kProjectOptions, "Writes the stylesheet.", VerbCreateCss},
    {"create-thumbnails", "PROJECT.dps", 1, 1, kProjectOptions, "Makes every thumbnail again and reads the EXIF texts again.",
     VerbCreateThumbnails},
    {"resize-images", "PROJECT.dps", 1, 1, kProjectOptions, "Makes every web image again.", VerbResizeImages},
    {"update", "PROJECT.dps", 1, 1, kProjectOptions, "Makes web images, thumbnails and pages again.", VerbUpdate},
    {"add-images", "PROJECT.dps FILE...", 2, kAnyNumber, kProjectOptions,
     "Adds pictures with their thumbnails and web images, and writes the pages.", VerbAddImages},
    {"transform", "PROJECT.dps INDEX rotate90|rotate270|fliph|flipv", 3, 3, kProjectOptions,
     "Turns or flips one original JPEG without loss (INDEX counts from 0) and remakes its files.", VerbTransform},
    {"get", "PROJECT.dps [SECTION.KEY...]", 1, kAnyNumber, kGetOptions,
     "Shows the project's settings as SECTION.KEY=VALUE lines, which set takes back; without keys, all of them. A "
     "setting is named by SECTION.KEY or by its readable name (thumbnailMaxSize), letter case ignored.",
     VerbGet},
    {"set", "PROJECT.dps SECTION.KEY=VALUE...", 2, kAnyNumber, kProjectOptions,
     "Changes settings and saves the project; when one value is refused, nothing changes. NAME=VALUE takes a "
     "setting's readable name (thumbnailMaxSize=150).",
     VerbSet},
    {"save-as", "PROJECT.dps NEW.dps", 2, 2, kSaveAsOptions,
     "Saves the project under a new name, over another project only with --force (kept as NEW.bak); of a damaged "
     "project, what can be read.",
     VerbSaveAs},
    {"save-theme", "PROJECT.dps NAME", 2, 2, kProjectOptions, "Saves the project's look as a theme.", VerbSaveTheme},
    {"apply-theme", "PROJECT.dps NAME", 2, 2, kProjectOptions,
     "Gives the project an installed theme (letter case ignored), writes the pages and saves.", VerbApplyTheme},
    {"set-image-path",
     "PROJECT.dps NEWFOLDER",
     2,
     2,
     {},
     "Points the project's pictures to the folder they were moved to.",
     VerbSetImagePath},
    {"account", "add NAME | list | delete NAME", 1, 2, kAccountOptions,
     "Adds, lists or deletes the FTP accounts the FTP window uses (passwords are never shown).", VerbAccount},
    {"publish", "PROJECT.dps", 1, 1, kPublishOptions,
     "Uploads the album folder to the account's remote folder: only new and changed files, pages last.", VerbPublish},
    {"collect", "FILE.col", 1, 1, kCollectOptions, "Writes the collector page of a collect file into its collector folder.",
     VerbCollect},
};

}

// Returns a span over the static array, so the rows stay valid for the program's whole run and
// callers never copy or free them.
std::span<const Verb> AllVerbs()
{
    return kVerbs;
}
