#include "Verbs.h"

#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/ProgramSession.h"
#include "core/ProjectFile.h"
#include "core/StyleRegistry.h"
#include "publish/CollectFile.h"
#include "publish/CollectorPage.h"

#include <cstdio>
#include <optional>

using namespace kelmo;

int VerbCollect(CliContext &context)
{
    const QString collectFile = context.args.value(0);
    const std::optional<Collection> collection = ReadCollectFile(collectFile);
    if (!collection) {
        std::fprintf(stderr, "error: %s is not a collect file.\n", collectFile.toLocal8Bit().constData());
        return 1;
    }
    const SiteSettings site = SiteSettings::from(context.session.settings());
    // The page needs three values of a project, not its pictures: they are read by the load's rules
    // from a project that need not open.
    StyleSettings style = context.session.project().style;
    const QString project = context.options.value(QStringLiteral("project"));
    if (!project.isEmpty()) {
        if (FileSizeOf(project) < 0) {
            std::fprintf(stderr, "error: %s: no such project file.\n", project.toLocal8Bit().constData());
            return 1;
        }
        const Utf16IniFile ini(project);
        for (const StyleKey key : {keys::indexColumns, keys::copyrightOnAllPages, keys::copyright}) {
            if (const std::optional<QString> stored = StoredText(ini, key))
                style.applyStored(key, stored, ValueRules());
        }
        // A project from before the switch reads it off, as its pages do.
        style.applyStored(keys::footerWithoutLink, StoredText(ini, keys::footerWithoutLink), ValueRules());
    }
    const FileResult written =
        WriteCollectorPage(*collection, CollectorSiteValues::from(style, site), context.session.folders().projectsFolder);
    if (!written.ok()) {
        std::fprintf(stderr, "error: %s\n", written.error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s\n", CollectorPagePath(*collection).toLocal8Bit().constData());
    return 0;
}
