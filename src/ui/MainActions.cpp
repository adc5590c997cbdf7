/*
 * Builds the table that ties every MainAction to its object name and caption, plus an optional
 * shortcut, tip, icon, check behaviour, visibility or enabled rule, and handler. Each row starts
 * with namedCommand or menuItem and is refined by chained calls. Each row picks its handler kind
 * with runLong, thenRefresh or now, and a few rows have no handler at all. Handlers get the main
 * window, the project lifecycle and the program session, and most of them just forward to one
 * method on one of the three. The table is a compile-time constant stored once, and actionRows
 * hands it out as a span that is indexed by action.
 */
#include "ui/MainActions.h"

#include "commands/AlbumCommands.h"
#include "core/ProgramSession.h"
#include "ui/BottomPanel.h"
#include "ui/CollectorWizard.h"
#include "ui/EffectPreviewWindow.h"
#include "ui/MainWindow.h"
#include "ui/PreferencesDialog.h"
#include "ui/QtPrompts.h"
#include "ui/ThumbnailGrid.h"
#include "ui/TransformPage.h"

#include <QAction>
#include <QMessageBox>

#include <algorithm>

namespace kelmo {

// Returns a view of the single static table, and that view stays valid for the whole run because
// the array is static.
std::span<const MainActionRow> MainWindow::actionRows()
{
    using A = MainAction;
    using W = MainWindow;
    using L = ProjectLifecycle;
    using S = ProgramSession;
    // Being constexpr, every row must be a constant expression, so none of the handler lambdas
    // capture anything and each reaches state only through its three parameters.
    static constexpr MainActionRow kRows[] = {
        namedCommand(A::NewProject, "ActionNewProject", "New ...")
            .key("Ctrl+N")
            .tip("Create new project")
            .look(QStyle::SP_FileIcon)
            .runLong([](W &, L &life, S &) { life.newProject(); }),
        namedCommand(A::NewProjectWizard, "ActionNewProjectWizard", "New Wizard ...")
            .look(QStyle::SP_FileDialogNewFolder)
            .now([](W &w, L &, S &) { emit w.wizardRequested(QString()); }),
        namedCommand(A::OpenProject, "ActionOpenProject", "Open ...")
            .key("Ctrl+O")
            .tip("Open an existing project")
            .look(QStyle::SP_DialogOpenButton)
            .runLong([](W &, L &life, S &) { life.openProject(); }),
        namedCommand(A::SaveProject, "ActionSaveProject", "Save")
            .key("Ctrl+S")
            .tip("Save current project")
            .look(QStyle::SP_DialogSaveButton)
            .thenRefresh([](W &, L &life, S &) { life.save(); }),
        namedCommand(A::SaveProjectAs, "ActionSaveprojectAs", "Save as ...")
            .tip("Save current project as")
            .look(QStyle::SP_DriveFDIcon)
            .thenRefresh([](W &, L &life, S &) { life.saveAs(); }),
        namedCommand(A::CloseProject, "ActionCloseProject", "Close")
            .key("Ctrl+W")
            .tip("Close current project")
            .look(QStyle::SP_DialogCloseButton)
            .thenRefresh([](W &, L &life, S &) { life.close(); }),
        namedCommand(A::DeleteProject, "ActionDeleteProject", "Delete ...")
            .tip("Delete current project")
            .look(QStyle::SP_TrashIcon)
            .thenRefresh([](W &, L &life, S &) { life.deleteProject(); }),
        namedCommand(A::AddImages, "ActionAddImages", "Add Images ...")
            .tip("Add images to project")
            .look(QStyle::SP_FileDialogContentsView)
            .runLong([](W &, L &life, S &session) { AddImagesWithDialog(life, session); }),
        namedCommand(A::DeleteThumbnails, "ActionDeleteThumbnails", "Delete Thumbnails")
            .tip("Delete selected thumbnails")
            .look(QStyle::SP_DialogDiscardButton)
            .now([](W &w, L &, S &) { w.m_grid->deleteSelected(); }),
        namedCommand(A::CreateThumbnails, "ActionCreateThumbnails", "Create Thumbnails")
            .tip("Create thumbnails")
            .look(QStyle::SP_FileDialogListView)
            .runLong([](W &, L &life, S &) { CreateThumbnails(life); }),
        namedCommand(A::CreateAll, "ActionCreateAll", "Create All [CSS, HTML and Thumbs]")
            .tip("Create thumbs and pages (All)")
            .look(QStyle::SP_MediaPlay)
            .runLong([](W &, L &life, S &session) { RunSiteCommand(life, session, SiteCommand::All); }),
        namedCommand(A::CreatePages, "ActionCreatePages", "Create CSS and HTML Files")
            .tip("Create complete album")
            .look(QStyle::SP_FileDialogInfoView)
            .runLong([](W &, L &life, S &session) { RunSiteCommand(life, session, SiteCommand::Pages); }),
        namedCommand(A::CreateStylesheet, "ActionCreateCSS", "Create CSS File").runLong([](W &, L &life, S &session) {
            // Like the All and Pages rows above, this row passes the lifecycle and the session to
            // RunSiteCommand and differs only in its SiteCommand value, as does the Html row that
            // follows.
            RunSiteCommand(life, session, SiteCommand::Stylesheet);
        }),
        namedCommand(A::CreateHtml, "ActionCreateHTML", "Create HTML Files").runLong([](W &, L &life, S &session) {
            RunSiteCommand(life, session, SiteCommand::Html);
        }),
        namedCommand(A::ResizeImages, "ActionResizeImages", "Resize Images")
            .tip("Resize mages")
            .look(QStyle::SP_FileDialogDetailedView)
            .runLong([](W &, L &life, S &) { ResizeImages(life); }),
        namedCommand(A::TransformImages, "ActionTransformImages", "Transform Images").now([](W &w, L &, S &) {
            // The transform settings page is brought up first, and only then is it handed the
            // grid's current picture.
            w.showSettingsPage(BottomPanel::kTransformPage);
            w.m_bottomPanel->transformPage()->showPicture(w.m_grid->currentPicture());
        }),
        namedCommand(A::Exit, "ActionExitprogram", "Exit")
            .key("Ctrl+Q")
            .tip("Exit program")
            .look(QStyle::SP_TitleBarCloseButton)
            .now([](W &w, L &, S &) { w.close(); }),
        namedCommand(A::RemoveAllRecent, "ActionRemoveAllItems", "Remove All Items").thenRefresh([](W &, L &life, S &) {
            life.removeAllRecent();
        }),
        namedCommand(A::RemoveObsoleteRecent, "ActionRemoveObsolete", "Remove Obsolete Items").thenRefresh([](W &, L &life, S &) {
            life.removeObsoleteRecent();
        }),
        namedCommand(A::FullScreen, "ActionFullScreen", "Full Screen")
            .key("F11")
            .look(QStyle::SP_TitleBarMaxButton)
            .toggles()
            .now([](W &w, L &, S &) { w.setFullScreenView(!w.m_fullScreen); }),
        // The settings pages serve the theme and colour commands; the caption shows what the theme
        // commands marked.
        namedCommand(A::RenameThemeFile, "ActionRenameThemeFile", "Rename Theme File ...").now([](W &w, L &, S &) {
            // The Delete, Save as, Load, Save and Get All theme rows below all share this handler,
            // and each of them only calls refreshCaption.
            w.refreshCaption();
        }),
        namedCommand(A::DeleteThemeFile, "ActionDeleteThemeFile", "Delete Theme File").now([](W &w, L &, S &) {
            // The three colour rows that follow have no handler, yet each still holds its place so
            // that the order check at the end still passes.
            w.refreshCaption();
        }),
        namedCommand(A::CopyColour, "ActionCopyColor2Clipboard", "Copy Color to Clipboard"),
        namedCommand(A::PasteColour, "ActionPastColorfromClipboard", "Paste Color from Clipboard"),
        namedCommand(A::CustomColour, "ActionCustomColor", "Custom Color"),
        namedCommand(A::SaveThemeAs, "ActionDSPSaveThemeAs", "Save Theme as ...").now([](W &w, L &, S &) { w.refreshCaption(); }),
        namedCommand(A::LoadTheme, "ActionDSPLoadTheme", "Load Theme ...").now([](W &w, L &, S &) { w.refreshCaption(); }),
        namedCommand(A::SaveTheme, "ActionSaveThemeFile", "Save Theme").look(QStyle::SP_DialogSaveButton).now([](W &w, L &, S &) {
            w.refreshCaption();
        }),
        namedCommand(A::GetAllThemes, "ActionGetAllThemes", "Get All Theme Files").now([](W &w, L &, S &) {
            w.refreshCaption();
        }),
        namedCommand(A::Ftp, "ActionFTP", "FTP ...").now([](W &w, L &, S &) { w.openFtpWindow(); }),
        namedCommand(A::ProjectInfo, "ActionProjectInfo", "Project Info ...")
            .look(QStyle::SP_MessageBoxInformation)
            .now([](W &w, L &, S &) { w.openProjectInfo(); }),
        namedCommand(A::Help, "ActionHelp", "Help ...").look(QStyle::SP_DialogHelpButton).now([](W &w, L &, S &) {
            w.openHelp();
        }),
        namedCommand(A::NewPathForOriginals, "ActionNewPathImages", "Set New Path for Original Images")
            .thenRefresh([](W &, L &life, S &) { life.setNewPathForOriginalImages(); }),
        namedCommand(A::PortableMode, "ActionSetPortable", "Set Portable Mode").toggles().now([](W &w, L &, S &) {
            // This row toggles, but its handler never reads the checked state and leaves the
            // switch to togglePortableMode.
            w.togglePortableMode();
        }),

        menuItem(A::UpdateProject, "UpdateCurrentProject1", "Update Current Project")
            .enabledWhen(rules::idleWithProject)
            .runLong([](W &, L &life, S &) { life.updateCurrentProject(); }),
        menuItem(A::SidePanelOnLeft, "SidePanelontheLeft1", "Side Panel on the Left").toggles().now([](W &w, L &, S &session) {
            // The argument comes from the stored settings rather than from the action's checked
            // state: a stored place of Left gives placeSidePanel(false), and any other place gives
            // true.
            w.placeSidePanel(session.settings().sidePanelPlace != SidePanelPlace::Left);
        }),
        menuItem(A::ShowToolBar, "showtoolbar1", "Show Toolbar").toggles().now([](W &w, L &, S &session) {
            // The checked state is written into the settings before placeToolBar runs, and the two
            // toolbar options below keep the same order.
            session.settings().toolBarVisible = w.action(A::ShowToolBar)->isChecked();
            w.placeToolBar();
        }),
        menuItem(A::ToolBarOnTop, "ToolbarOnTop1", "Toolbar On Top")
            .toggles()
            .visibleWhen(rules::toolbarVisible)
            .now([](W &w, L &, S &session) {
                // Unlike Show Toolbar, this row and the captions row are visible only while
                // rules::toolbarVisible holds.
                session.settings().toolBarOnTop = w.action(A::ToolBarOnTop)->isChecked();
                w.placeToolBar();
            }),
        menuItem(A::ToolBarCaptions, "ShowToolbarCaptions1", "Show Toolbar Captions")
            .toggles()
            .visibleWhen(rules::toolbarVisible)
            .now([](W &w, L &, S &session) {
                session.settings().toolBarCaptions = w.action(A::ToolBarCaptions)->isChecked();
                w.placeToolBar();
            }),
        menuItem(A::ShowCodePage, "ShowTABCode1", "Show TAB Code").toggles().now([](W &w, L &, S &) {
            // The code page follows the checked state directly, and no setting is written here.
            w.setCodePageVisible(w.action(A::ShowCodePage)->isChecked());
        }),
        menuItem(A::HideBottomPanel, "HidebottomPanel1", "Hide bottom Panel").toggles().now([](W &w, L &, S &) {
            // The action means hide, so its checked state is inverted: a checked action calls
            // setBottomPanelShown(false).
            w.setBottomPanelShown(!w.action(A::HideBottomPanel)->isChecked());
        }),
        menuItem(A::Preferences, "Preferences1", "Preferences ...").now([](W &w, L &, S &session) {
            // The dialog lives on the stack and runs modally until it closes.
            PreferencesDialog preferences(session, w.m_prompts, &w);
            // The changes are applied only when the dialog is accepted.
            if (preferences.exec() == QDialog::Accepted)
                w.applyPreferences(preferences.changes());
            // The caption is refreshed after either outcome, accepted or not.
            w.refreshCaption();
        }),
        menuItem(A::CollectAlbums, "CollectotherAlbums1", "Collect other Albums ...").now([](W &w, L &, S &session) {
            // The wizard is modal and on the stack, and dereferencing m_launcher requires that
            // pointer to be set.
            CollectorWizard collector(session, w.m_prompts, *w.m_launcher, &w);
            // Both signals, page written and page opened, lead to showCollectorPage, and the
            // connections end when the wizard is destroyed as the lambda returns.
            QObject::connect(&collector, &CollectorWizard::collectorPageWritten, &w, &MainWindow::showCollectorPage);
            QObject::connect(&collector, &CollectorWizard::collectorPageOpened, &w, &MainWindow::showCollectorPage);
            collector.exec();
        }),
        menuItem(A::About, "About1", "About ...").enabledWhen(rules::idle).now([](W &w, L &, S &) {
            // A single multi-argument arg call fills %1, %2 and %3 together, so a value that
            // itself contains a percent marker is not substituted a second time.
            QMessageBox::about(&w, QStringLiteral("About Kelmo"),
                               QStringLiteral("<h3>%1 %2</h3><p>by %3</p>")
                                   .arg(QLatin1String(kProgramName), QLatin1String(kVersion), QLatin1String(kMakerName)));
        }),
        menuItem(A::DeleteProjectItem, "DeleteProject1", "Delete Project").now([](W &w, L &, S &) {
            // These menu items have no work of their own: each triggers another row's action, so
            // that row's handler runs instead.
            w.action(A::DeleteProject)->trigger();
        }),
        menuItem(A::SaveThemeFileItem, "SaveThemeFile1", "Save Theme File").now([](W &w, L &, S &) {
            w.action(A::SaveThemeAs)->trigger();
        }),
        menuItem(A::SaveThemeAsItem, "SaveThemeas1", "Save Theme as ...").now([](W &w, L &, S &) {
            w.action(A::SaveThemeAs)->trigger();
        }),
        menuItem(A::OpenThemeItem, "OpenTheme1", "Open Theme ...").now([](W &w, L &, S &) { w.action(A::LoadTheme)->trigger(); }),

        menuItem(A::OpenInDefaultProgram, "OpenInDefaultEditor1", "Open In Default Editor / Viewer")
            .enabledWhen(rules::idle)
            .now([](W &w, L &, S &) { w.openPicture(w.m_grid->currentPicture(), PictureProgram::Default); }),
        menuItem(A::DeleteFromList, "DeleteFromList1", "Delete From List").enabledWhen(rules::idle).now([](W &w, L &, S &) {
            // This makes the same call as the Delete Thumbnails row, but this item is enabled only
            // while rules::idle holds.
            w.m_grid->deleteSelected();
        }),
        // Its caption names the external program the preferences chose.
        menuItem(A::OpenInExternalEditor, "OpenInExternalEditor1", "").enabledWhen(rules::idle).now([](W &w, L &, S &) {
            // This matches the default-program row above except that it passes
            // PictureProgram::External.
            w.openPicture(w.m_grid->currentPicture(), PictureProgram::External);
        }),
        menuItem(A::PreviewEffect, "PreviewEffect1", "Preview Effect")
            .enabledWhen(rules::idleWithPreviewEffects)
            .now([](W &w, L &, S &) {
                // The current index is read once, so the preview and the thumbnail size both refer
                // to the same picture.
                const int current = w.m_grid->currentPicture();
                // Only the size of the thumbnail's rectangle is passed on, not its position.
                w.m_effectPreview->showPreview(current, w.m_grid->thumbnailRect(current).size());
            }),
    };
    // There must be exactly one row per action, so adding a MainAction without a row, or a row
    // without an action, fails to compile.
    static_assert(std::size(kRows) == kMainActionCount);
    // Each row's action, taken as a number, must equal its own index, found by subtracting the
    // start of the array from the row's address. For example, the row at index 3 must be
    // SaveProject, since three rows come before it, and this is what lets
    // actionRows()[int(action)] find an action's row.
    static_assert(
        std::ranges::all_of(kRows, [](const MainActionRow &row) { return std::size_t(row.action) == std::size_t(&row - kRows); }),
        "rows stand in the order of MainAction");
    // The array converts to the span implicitly, and the span's length is taken from the array.
    return kRows;
}

}
