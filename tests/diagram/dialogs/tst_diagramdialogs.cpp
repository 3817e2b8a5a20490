/*
 * Drives the diagram's dialogs without a user. ModalScript installs a modal runner on
 * TWorkflowDialogs that fills the dialog and answers OK or Cancel, color choosers are swapped for
 * fixed colors, and modeless dialogs are clicked directly. Each test builds a TWorkflowEngineCore
 * with DiagramFixtures rectangles, selects some, and calls ShowDialog, EditObjectStyle, EditStyle
 * or EditPreferences. It then checks the objects, the undo list and step names, and for style
 * parts the saved document bytes through undo, redo and reload. The screenshots test writes PNGs
 * of the dialogs under the build directory.
 */
#include "DiagramFixtures.h"
#include "IniFile.h"
#include "ScriptedUserInteraction.h"
#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowColorButton.h"
#include "TWorkflowDialogs.h"
#include "TWorkflowFillEditor.h"
#include "TWorkflowFontEditor.h"
#include "TWorkflowLineEditor.h"
#include "TWorkflowPaintEditor.h"
#include "TWorkflowParagraphEditor.h"
#include "TWorkflowShadowEditor.h"
#include "TWorkflowStylePreview.h"
#include "WmlDocument.h"
#include "TWorkflowOptions.h"
#include "TWorkflowStyleManager.h"
#include "TformWorkflowCustomProperties.h"
#include "TformWorkflowEditStyle.h"
#include "TformWorkflowEditText.h"
#include "TformWorkflowFindMetadata.h"
#include "TformWorkflowFindText.h"
#include "TformWorkflowHyperlink.h"
#include "TformWorkflowMetadata.h"
#include "TformWorkflowOffset.h"
#include "TformWorkflowPageSetup.h"
#include "TformWorkflowPartStyle.h"
#include "TformWorkflowPosition.h"
#include "TformWorkflowPreferences.h"
#include "TformWorkflowProtection.h"
#include "TformWorkflowReplaceText.h"
#include "TformWorkflowScale.h"
#include "TformWorkflowSelectByName.h"
#include "TformWorkflowShapeInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace DiagramFixtures;

namespace {
// Answers every modal dialog with fill, then OK (or Cancel when fill says no).
struct ModalScript
{
    // Counts the calls to the runner, so a test can tell whether a modal dialog opened once or
    // never opened.
    int runs = 0;
    explicit ModalScript(std::function<bool(QDialog &)> fill)
    {
        // The lambda captures this, so the script must stay alive for every ShowDialog call it
        // answers. fill is copied into the lambda. A true result from fill becomes Accepted and a
        // false one becomes Rejected.
        TWorkflowDialogs::SetModalRunner([this, fill](QDialog &d) {
            ++runs;
            return fill(d) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    // Resets to an empty runner when the script goes out of scope, so no runner points at a
    // destroyed script.
    ~ModalScript() { TWorkflowDialogs::SetModalRunner({}); }
};

// Creates the screenshots folder under TW_BINARY_DIR, then shows the widget and waits until it is
// exposed so that grab renders real pixels. It saves the image as diagram-dialog-<name>.png. A
// QVERIFY failure inside this helper marks the test failed but returns only from this function, so
// the caller goes on.
void saveShot(QWidget &w, const QString &name)
{
    QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/diagram-dialog-%1.png").arg(name)));
}
} // namespace

class TestDiagramDialogs : public QObject
{
    Q_OBJECT
private slots:
    // init and cleanup run around every test function, so each test gets its own fresh
    // ScriptedUserInteraction, and messages counted in one test never carry over.
    void init() { m_ui = std::make_unique<ScriptedUserInteraction>(); }
    void cleanup() { m_ui.reset(); }

    void protectionForAllSelectedAsOneStep()
    {
        TWorkflowEngineCore core;
        auto *a = addRect(firstLayer(core), 0, 0, 100, 40, "a");
        auto *b = addRect(firstLayer(core), 200, 0, 100, 40, "b");
        // Only a is protected from deletion. b starts with no protection, so the dialog's initial
        // boxes show whose state was loaded.
        a->Info().ProtectDeletion = true;
        core.Selection()->Add(a);
        core.Selection()->Add(b);
        TWorkflowDialogs dialogs;
        ModalScript script([](QDialog &d) {
            auto &p = dynamic_cast<TformWorkflowProtection &>(d);
            // Filled from the primary.
            if (!p.Boxes[6]->isChecked() || p.Boxes[0]->isChecked())
                return false;
            p.Boxes[0]->setChecked(true); // Width
            p.Boxes[3]->setChecked(true); // Left Position
            return true;
        });
        QVERIFY(dialogs.ShowDialog(core, TWorkflowDialogs::dkProtection, nullptr));
        QCOMPARE(script.runs, 1);
        // Every box state is written to every selected object. b therefore ends up with a's
        // deletion protection too, and the height box, left unchecked, keeps ProtectHeight false
        // on both.
        for (TWorkflowObject *o : {static_cast<TWorkflowObject *>(a), static_cast<TWorkflowObject *>(b)}) {
            QVERIFY(o->Info().ProtectWidth);
            QVERIFY(o->Info().ProtectXPosition);
            QVERIFY(o->Info().ProtectDeletion);
            QVERIFY(!o->Info().ProtectHeight);
        }
        // Both objects change in a single undo step named Set Protection.
        QCOMPARE(core.UndoRedo()->UndoList().size(), 1);
        QCOMPARE(core.UndoRedo()->UndoName(), QStringLiteral("Set Protection"));
        // After Undo, b is found again by its saved Id rather than through the old pointer, and
        // its width protection must be gone.
        const QUuid bId = b->Id();
        QVERIFY(core.UndoRedo()->Undo());
        QVERIFY(!core.RootWorkflow()->FindObjectById(bId)->Info().ProtectWidth);
    }

    void allAndNoneButtons()
    {
        // Used directly without an engine: All checks every entry of Boxes and None clears every
        // one.
        TformWorkflowProtection dialog;
        dialog.AllButton->click();
        for (QCheckBox *box : dialog.Boxes)
            QVERIFY(box->isChecked());
        dialog.NoneButton->click();
        for (QCheckBox *box : dialog.Boxes)
            QVERIFY(!box->isChecked());
    }

    void objectDialogsNeedAPrimary_data()
    {
        // Kinds that need a primary object; 7 is not in this list and is covered by
        // unknownKindIsNotHandled.
        QTest::addColumn<int>("kind");
        for (int kind : {0, 1, 2, 3, 4, 5, 6, 8, 14})
            QTest::addRow("kind %d", kind) << kind;
    }
    void objectDialogsNeedAPrimary()
    {
        QFETCH(int, kind);
        TWorkflowEngineCore core;
        // A rectangle exists but nothing is selected. ShowDialog still reports the kind as
        // handled, yet the runner never runs and no undo step is recorded.
        addRect(firstLayer(core), 0, 0, 100, 40);
        TWorkflowDialogs dialogs;
        ModalScript script([](QDialog &) { return true; });
        QVERIFY(dialogs.ShowDialog(core, kind, nullptr));
        QCOMPARE(script.runs, 0);
        QVERIFY(core.UndoRedo()->UndoList().isEmpty());
    }

    void unknownKindIsNotHandled()
    {
        TWorkflowEngineCore core;
        TWorkflowDialogs dialogs;
        // Kinds 7 and 15 make ShowDialog return false even on an empty diagram, so a caller can
        // tell an unhandled kind from a cancelled dialog.
        QVERIFY(!dialogs.ShowDialog(core, 7, nullptr));
        QVERIFY(!dialogs.ShowDialog(core, 15, nullptr));
    }

    void cancelChangesNothing()
    {
        TWorkflowEngineCore core;
        auto *a = addRect(firstLayer(core), 10, 20, 100, 40);
        core.Selection()->Add(a);
        TWorkflowDialogs dialogs;
        ModalScript script([](QDialog &d) {
            // The edit to 500 is made and then the dialog is cancelled. The rectangle stays at
            // (10, 20) and no undo step appears, so values only apply on Accepted.
            dynamic_cast<TformWorkflowPosition &>(d).LeftEdit->setValue(500);
            return false;
        });
        dialogs.ShowDialog(core, TWorkflowDialogs::dkPosition, nullptr);
        QCOMPARE(a->GetPosition(), QPoint(10, 20));
        QVERIFY(core.UndoRedo()->UndoList().isEmpty());
    }

    void geometryDialogs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("protectPosition");
        QTest::addColumn<QRect>("expected");
        // 100 x 40 at (10, 20); Scale 200 % by 50 %, Offset (5, -3), Position (30, 40, 60, 70).
        QTest::newRow("scale") << int(TWorkflowDialogs::dkScaleShapes) << false << QRect(10, 20, 200, 20);
        QTest::newRow("offset") << int(TWorkflowDialogs::dkOffsetShapes) << false << QRect(15, 17, 100, 40);
        QTest::newRow("offset moves a protected object") << int(TWorkflowDialogs::dkOffsetShapes) << true
                                                         << QRect(15, 17, 100, 40);
        QTest::newRow("position") << int(TWorkflowDialogs::dkPosition) << false << QRect(30, 40, 60, 70);
        QTest::newRow("position keeps a protected position") << int(TWorkflowDialogs::dkPosition) << true
                                                             << QRect(10, 20, 60, 70);
    }
    void geometryDialogs()
    {
        QFETCH(int, kind);
        QFETCH(bool, protectPosition);
        QFETCH(QRect, expected);
        TWorkflowEngineCore core;
        auto *a = addRect(firstLayer(core), 10, 20, 100, 40);
        // Both axes share one flag, so the protected rows lock x and y together.
        a->Info().ProtectXPosition = protectPosition;
        a->Info().ProtectYPosition = protectPosition;
        core.Selection()->Add(a);
        TWorkflowDialogs dialogs;
        ModalScript script([](QDialog &d) {
            if (auto *s = dynamic_cast<TformWorkflowScale *>(&d)) {
                // Scale must open at 100 % on both edits. Otherwise the script cancels, nothing
                // changes and the expected rectangle no longer matches.
                if (s->WidthEdit->value() != 100 || s->HeightEdit->value() != 100)
                    return false;
                s->WidthEdit->setValue(200);
                s->HeightEdit->setValue(50);
            } else if (auto *o = dynamic_cast<TformWorkflowOffset *>(&d)) {
                o->XEdit->setValue(5);
                o->YEdit->setValue(-3);
            } else if (auto *p = dynamic_cast<TformWorkflowPosition *>(&d)) {
                // Position must open showing a's left of 10 and width of 100, which shows it was
                // loaded from the primary before the script types new values.
                if (p->LeftEdit->value() != 10 || p->WidthEdit->value() != 100)
                    return false;
                p->LeftEdit->setValue(30);
                p->TopEdit->setValue(40);
                p->WidthEdit->setValue(60);
                p->HeightEdit->setValue(70);
            }
            return true;
        });
        dialogs.ShowDialog(core, kind, nullptr);
        QCOMPARE(QRect(a->GetPosition().x(), a->GetPosition().y(), a->GetSize().x(), a->GetSize().y()), expected);
        // Every row leaves exactly one undo step. Its name is checked against the three possible
        // names rather than per row.
        QCOMPARE(core.UndoRedo()->UndoList().size(), 1);
        const QStringList names = {"Set Position", "Offset Shape(s)", "Scale Shape(s)"};
        QVERIFY(names.contains(core.UndoRedo()->UndoName()));
    }

    void positionKeepsWhatTheUserLeftAlone_data()
    {
        QTest::addColumn<QRect>("start");
        QTest::addColumn<int>("height");
        // Each row starts with a value unlike the others: x 12000 with y -15000, a width of 25000,
        // or a height of 0. height is what the script types, and 0 means it types nothing.
        QTest::newRow("far right and above") << QRect(12000, -15000, 100, 40) << 70;
        QTest::newRow("wider than 10000") << QRect(10, 20, 25000, 40) << 80;
        QTest::newRow("no height read from a file") << QRect(10, 20, 100, 0) << 0;
    }
    void positionKeepsWhatTheUserLeftAlone()
    {
        // Only the height is touched (or nothing): the rest stays exactly where it was.
        QFETCH(QRect, start);
        QFETCH(int, height);
        TWorkflowEngineCore core;
        auto *a = addRect(firstLayer(core), start.x(), start.y(), start.width(), start.height());
        core.Selection()->Add(a);
        TWorkflowDialogs dialogs;
        ModalScript script([height](QDialog &d) {
            if (height > 0)
                dynamic_cast<TformWorkflowPosition &>(d).HeightEdit->setValue(height);
            return true;
        });
        QVERIFY(dialogs.ShowDialog(core, TWorkflowDialogs::dkPosition, nullptr));
        // Untouched fields must come back exactly as they started. For example, the third row
        // expects (10, 20) and a size of (100, 0).
        QCOMPARE(a->GetPosition(), start.topLeft());
        QCOMPARE(a->GetSize(), QPoint(start.width(), height > 0 ? height : start.height()));
    }

    void partDialogsApplyToTheSelection_data()
    {
        // Each row pairs a style part with the undo step name its dialog must record.
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("stepName");
        QTest::newRow("fill") << int(spFill) << "Set Fill";
        QTest::newRow("line") << int(spLine) << "Set Line";
        QTest::newRow("shadow") << int(spShadow) << "Set Shadow";
        QTest::newRow("text") << int(spFont) << "Set Font";
        QTest::newRow("paragraph") << int(spParagraph) << "Set Paragraph";
    }
    void partDialogsApplyToTheSelection()
    {
        // Values set in the part's dialog, OK: every selected object (the member of
        // a selected group too) takes them in one step; undo, redo, and the
        // document written and read again gives the same bytes.
        QFETCH(int, part);
        QFETCH(QString, stepName);
        TWorkflowEngineCore core;
        auto *a = addRect(firstLayer(core), 0, 0, 100, 40, QStringLiteral("a"));
        TWorkflowGroup *group = addGroup(firstLayer(core));
        auto *member = addRect(group, 200, 0, 100, 40);
        core.Selection()->Add(a);
        core.Selection()->Add(group);
        // The group is selected, but a stays primary, so the dialog opens for a. member is reached
        // only through its selected group.
        core.Selection()->SetPrimary(a);
        // Saved before the dialog runs, so that the document after Undo can be compared byte for
        // byte.
        const QByteArray before = WmlDocument::SaveDocument(*core.RootWorkflow());
        TformWorkflowPartStyle *shown = nullptr;
        // Every color button's chooser returns this fixed half-transparent color. It is read back
        // below as ARGB 0x802060A0: alpha 0x80 first, then red 0x20, green 0x60 and blue 0xA0.
        TWorkflowColorButton::SetChooser([](const QColor &, bool, QWidget *) { return std::optional<QColor>(QColor(0x20, 0x60, 0xA0, 0x80)); });
        ModalScript script([&](QDialog &d) {
            auto &dialog = dynamic_cast<TformWorkflowPartStyle &>(d);
            shown = &dialog;
            // The script cancels unless the title is Caption for this part and InheritBox is
            // hidden. Here a's style names no parent, unlike
            // partDialogShowsInheritedValuesReadOnly, where the box is shown.
            if (dialog.windowTitle() != TformWorkflowPartStyle::Caption(TWStylePart(part)) || !dialog.InheritBox->isHidden())
                return false;
            switch (part) {
            case spFill: {
                // Selects an elliptic gradient, selects stop 0 and adds a stop, then recolors the
                // selected stop. The checks expect stops 0, 0.5 and 1, with the new stop at index
                // 1 holding the chosen color.
                auto *paint = static_cast<TWorkflowFillEditor *>(dialog.Editor)->Paint;
                TWorkflowPartEditor::SetChoice(paint->KindBox, fkGradient);
                TWorkflowPartEditor::SetChoice(paint->GradientTypeBox, wgsEllipse);
                paint->StopList->setCurrentRow(0);
                paint->AddStopButton->click();
                paint->StopColorButton->ChooseColor();
                break;
            }
            case spLine: {
                // Sets width 3.5 and dash choice 2, and recolors the line through the chooser.
                auto *line = static_cast<TWorkflowLineEditor *>(dialog.Editor);
                line->WidthEdit->setValue(3.5);
                TWorkflowPartEditor::SetChoice(line->DashBox, 2);
                line->Paint->ColorButton->ChooseColor();
                break;
            }
            case spShadow: {
                // Sets a negative x offset and switches the shadow's paint to hatch style 4.
                auto *shadow = static_cast<TWorkflowShadowEditor *>(dialog.Editor);
                shadow->OffsetXEdit->setValue(-6);
                TWorkflowPartEditor::SetChoice(shadow->Paint->KindBox, fkHatch);
                TWorkflowPartEditor::SetChoice(shadow->Paint->HatchBox, 4);
                break;
            }
            case spFont: {
                // Sets size 15 and turns on bold and the text background.
                auto *font = static_cast<TWorkflowFontEditor *>(dialog.Editor);
                font->SizeEdit->setValue(15);
                font->BoldBox->setChecked(true);
                font->BackgroundBox->setChecked(true);
                break;
            }
            case spParagraph: {
                // Sets a left margin of 12, right alignment and an ellipsis at the end.
                auto *paragraph = static_cast<TWorkflowParagraphEditor *>(dialog.Editor);
                paragraph->LeftEdit->setValue(12);
                TWorkflowPartEditor::SetChoice(paragraph->HAlignBox, wphRight);
                paragraph->EndEllipsisBox->setChecked(true);
                break;
            }
            }
            return true;
        });
        TWorkflowDialogs dialogs;
        QVERIFY(dialogs.EditObjectStyle(core, TWStylePart(part), nullptr));
        TWorkflowColorButton::SetChooser({});
        QCOMPARE(script.runs, 1);
        QVERIFY(shown);
        // Both a, selected directly, and member, reached through the selected group, must carry
        // every edited value.
        for (TWorkflowRectangle *o : {a, member}) {
            const TWorkflowStyle *st = o->Style();
            switch (part) {
            case spFill:
                QCOMPARE(st->Fill()->Kind(), fkGradient);
                QCOMPARE(st->Fill()->Gradient()->GradientStyle, wgsEllipse);
                QCOMPARE(st->Fill()->Gradient()->Stops, (std::vector<float>{0.0f, 0.5f, 1.0f}));
                QCOMPARE(st->Fill()->Gradient()->Colors[1], 0x802060A0u);
                break;
            case spLine:
                QCOMPARE(st->Line()->Width(), 3.5);
                QCOMPARE(st->Line()->DashStyle(), 2);
                QCOMPARE(st->Line()->Color(), 0x802060A0u);
                break;
            case spShadow:
                QCOMPARE(st->Shadow()->OffsetX(), -6);
                QCOMPARE(st->Shadow()->Kind(), fkHatch);
                QCOMPARE(st->Shadow()->Hatch()->HatchStyle, 4);
                break;
            case spFont:
                QCOMPARE(st->Font()->Size(), 15);
                QVERIFY(st->Font()->Style().Bold);
                QVERIFY(st->Font()->HasBackground());
                break;
            case spParagraph:
                QCOMPARE(st->Paragraph()->Margins().Left, 12);
                QCOMPARE(st->Paragraph()->HAlign(), wphRight);
                QVERIFY(st->Paragraph()->Ellipsis().End);
                break;
            }
        }
        // The group's own style paints nothing and stays as it was.
        QCOMPARE(group->Style()->Line()->Width(), 1.0);
        QCOMPARE(core.UndoRedo()->UndoList().size(), 1);
        QCOMPARE(core.UndoRedo()->UndoName(), stepName);
        // after is taken before Undo so that Redo can be compared with it. Loading it into a fresh
        // engine and saving again must give the same bytes, so every edited value survives the
        // document format.
        const QByteArray after = WmlDocument::SaveDocument(*core.RootWorkflow());
        QVERIFY(core.UndoRedo()->Undo());
        QCOMPARE(WmlDocument::SaveDocument(*core.RootWorkflow()), before);
        QVERIFY(core.UndoRedo()->Redo());
        QCOMPARE(WmlDocument::SaveDocument(*core.RootWorkflow()), after);
        TWorkflowEngineCore reopened;
        WmlDocument::LoadDocument(*reopened.RootWorkflow(), after);
        QCOMPARE(WmlDocument::SaveDocument(*reopened.RootWorkflow()), after);
    }

    void partDialogShowsInheritedValuesReadOnly()
    {
        TWorkflowEngineCore core;
        // Base is a named style whose fill color is 0xFF336699, and a's style inherits from it by
        // name.
        core.Styles()->AddStyle(QStringLiteral("Base"))->Fill()->SetColor(0xFF336699);
        auto *a = addRect(firstLayer(core), 0, 0, 100, 40);
        a->Style()->SetInheritName(QStringLiteral("Base"));
        core.Selection()->Add(a);
        TWorkflowDialogs dialogs;
        bool showedParent = false;
        ModalScript script([&](QDialog &d) {
            auto &dialog = dynamic_cast<TformWorkflowPartStyle &>(d);
            auto *paint = static_cast<TWorkflowFillEditor *>(dialog.Editor)->Paint;
            // Inheriting: the parent's colour, not to be changed here.
            showedParent = dialog.InheritBox->isChecked() && !dialog.InheritBox->isHidden()
                           && dialog.Editor->IsReadOnly() && paint->ColorButton->Argb() == 0xFF336699u
                           && dialog.Preview->Picture().pixelColor(150, 95) == QColor(0x33, 0x66, 0x99);
            // Unchecking InheritBox must make the editor writable at once, or the script cancels.
            dialog.InheritBox->setChecked(false);
            if (dialog.Editor->IsReadOnly())
                return false;
            // Own values start from what the part showed.
            paint->ColorButton->ChooseColor();
            // OK is given only if the preview already shows the chosen color, so the preview
            // follows edits while the dialog is still open.
            return dialog.Preview->Picture().pixelColor(150, 95) == QColor(0xAA, 0, 0);
        });
        // Set after the script but before EditObjectStyle, which is enough because ChooseColor
        // only runs while the dialog does.
        TWorkflowColorButton::SetChooser([](const QColor &, bool, QWidget *) { return std::optional<QColor>(QColor(0xAA, 0, 0)); });
        QVERIFY(dialogs.EditObjectStyle(core, spFill, nullptr));
        TWorkflowColorButton::SetChooser({});
        QVERIFY(showedParent);
        QVERIFY(!a->Style()->Fill()->Inherit());
        // The chooser's QColor had full alpha, so the color reads back as ARGB 0xFFAA0000.
        QCOMPARE(a->Style()->Fill()->Color(), 0xFFAA0000u);
        // The other parts still inherit.
        QVERIFY(a->Style()->Line()->Inherit());
        QCOMPARE(core.UndoRedo()->UndoName(), QStringLiteral("Set Fill"));
    }

    void editStylePartButtons()
    {
        // "Edit Style" with its part buttons: the fill stops inheriting and gets its
        // own colour, the rest keeps inheriting; one step, undone whole.
        TWorkflowEngineCore core;
        // Base sets its own fill color and line width. Task has no values of its own and inherits
        // both through its parent name.
        TWorkflowStyle *base = core.Styles()->AddStyle(QStringLiteral("Base"));
        base->Fill()->SetColor(0xFF336699);
        base->Line()->SetWidth(4);
        TWorkflowStyle *task = core.Styles()->AddStyle(QStringLiteral("Task"));
        task->SetInheritName(QStringLiteral("Base"));
        const QByteArray before = WmlDocument::SaveDocument(*core.RootWorkflow());
        QStringList captions;
        TWorkflowColorButton::SetChooser([](const QColor &, bool, QWidget *) { return std::optional<QColor>(QColor(0, 0x80, 0)); });
        // A plain runner is used instead of ModalScript because two dialogs open. Edit Style comes
        // first, and the Fill dialog, opened by its first part button, runs nested inside that
        // call, which gives the caption order checked below.
        TWorkflowDialogs::SetModalRunner([&](QDialog &d) {
            captions.append(d.windowTitle());
            if (auto *edit = dynamic_cast<TformWorkflowEditStyle *>(&d)) {
                // Task has a parent, so every part button must be enabled; otherwise the script
                // cancels.
                for (QPushButton *button : edit->PartButtons)
                    if (!button->isEnabled())
                        return int(QDialog::Rejected);
                // Opens the Fill part dialog, which re-enters this runner before click returns.
                edit->PartButtons[0]->click();
                // The preview shows the new fill at once.
                return edit->Preview->Picture().pixelColor(150, 95) == QColor(0, 0x80, 0) ? int(QDialog::Accepted)
                                                                                         : int(QDialog::Rejected);
            }
            // Any dialog other than Edit Style must be the part dialog. The cast to a reference
            // throws std::bad_cast otherwise.
            auto &part = dynamic_cast<TformWorkflowPartStyle &>(d);
            // Task inherits from Base, so the Fill dialog must open with InheritBox shown and
            // checked.
            if (!part.InheritBox->isChecked() || part.InheritBox->isHidden())
                return int(QDialog::Rejected);
            part.InheritBox->setChecked(false);
            static_cast<TWorkflowFillEditor *>(part.Editor)->Paint->ColorButton->ChooseColor();
            return int(QDialog::Accepted);
        });
        TWorkflowDialogs dialogs;
        QVERIFY(dialogs.EditStyle(*core.Styles(), task, nullptr));
        // Cleared by hand because no ModalScript owns this runner.
        TWorkflowDialogs::SetModalRunner({});
        TWorkflowColorButton::SetChooser({});
        QCOMPARE(captions, QStringList({"Edit Style", "Fill"}));
        QCOMPARE(task->ParentStyle(), base);
        QVERIFY(!task->Fill()->Inherit());
        QCOMPARE(task->Fill()->Color(), 0xFF008000u);
        // Line still inherits and so reports Base's width of 4.
        QVERIFY(task->Line()->Inherit());
        QCOMPARE(task->Line()->Width(), 4.0);
        QCOMPARE(core.UndoRedo()->UndoName(), QStringLiteral("Edit Style"));
        // The whole edit, including the fill changed in the nested dialog, is undone as one step.
        QVERIFY(core.UndoRedo()->Undo());
        QCOMPARE(WmlDocument::SaveDocument(*core.RootWorkflow()), before);
    }

    void informationMetadataAndHyperlink()
    {
        TWorkflowEngineCore core;
        auto *a = addRect(firstLayer(core), 0, 0, 100, 40);
        auto *b = addRect(firstLayer(core), 0, 100, 100, 40);
        a->Info().Metadata.Title = QStringLiteral("old");
        core.Selection()->Add(a);
        core.Selection()->Add(b);
        TWorkflowDialogs dialogs;
        ModalScript script([](QDialog &d) {
            if (auto *i = dynamic_cast<TformWorkflowShapeInfo *>(&d)) {
                // SubworkflowBox must be enabled with two shapes selected, or the script cancels.
                if (!i->SubworkflowBox->isEnabled())
                    return false;
                i->NameEdit->setText(QStringLiteral("Step"));
                i->SubworkflowBox->setChecked(true);
            } else if (auto *m = dynamic_cast<TformWorkflowMetadata *>(&d)) {
                // Metadata opens with the primary a's title of old.
                if (m->TitleEdit->text() != QLatin1String("old"))
                    return false;
                m->TitleEdit->setText(QStringLiteral("Title"));
                m->KeywordsEdit->setText(QStringLiteral("a, b"));
            } else if (auto *h = dynamic_cast<TformWorkflowHyperlink *>(&d)) {
                // HrefEdit starts disabled and becomes enabled only once HasHyperlinkBox is
                // checked.
                if (h->HrefEdit->isEnabled())
                    return false;
                h->HasHyperlinkBox->setChecked(true);
                if (!h->HrefEdit->isEnabled())
                    return false;
                h->HrefEdit->setText(QStringLiteral("https://example.org/"));
                h->TargetCombo->setEditText(QStringLiteral("_top"));
            }
            return true;
        });
        dialogs.ShowDialog(core, TWorkflowDialogs::dkShapeInformation, nullptr);
        dialogs.ShowDialog(core, TWorkflowDialogs::dkMetadata, nullptr);
        dialogs.ShowDialog(core, TWorkflowDialogs::dkHyperlink, nullptr);
        // Every field set in the three dialogs lands on both a and b, including b, which had no
        // title before.
        for (TWorkflowRectangle *o : {a, b}) {
            QCOMPARE(o->Info().Name, QStringLiteral("Step"));
            QVERIFY(o->HasSubworkflow());
            QCOMPARE(o->Info().Metadata.Title, QStringLiteral("Title"));
            QCOMPARE(o->Info().Metadata.Keywords, QStringLiteral("a, b"));
            QVERIFY(o->Info().Hyperlink.HasHyperlink);
            QCOMPARE(o->Info().Hyperlink.Target, QStringLiteral("_top"));
        }
        // One undo step per dialog. Entry 0 is the shape information step, the first of the three
        // to run.
        QCOMPARE(core.UndoRedo()->UndoList().size(), 3);
        QCOMPARE(core.UndoRedo()->UndoList().at(0).Kind, int(TUndoRedoClass::ukSetShapeInformation));

        // Unchecking never removes a sub-workflow.
        ModalScript uncheck([](QDialog &d) {
            dynamic_cast<TformWorkflowShapeInfo &>(d).SubworkflowBox->setChecked(false);
            return true;
        });
        dialogs.ShowDialog(core, TWorkflowDialogs::dkShapeInformation, nullptr);
        QVERIFY(a->HasSubworkflow());
    }

    void editTextAndPageSetup()
    {
        TWorkflowEngineCore core;
        auto *a = addRect(firstLayer(core), 0, 0, 100, 40, QStringLiteral("old text"));
        core.Selection()->Add(a);
        TWorkflowDialogs dialogs;
        bool paintPage = true;
        // Page Setup reads and writes the paint-page flag through these two callbacks, here backed
        // by a local bool that starts true.
        dialogs.SetPaintPageAccess([&] { return paintPage; }, [&](bool on) { paintPage = on; });
        ModalScript script([](QDialog &d) {
            if (auto *t = dynamic_cast<TformWorkflowEditText *>(&d)) {
                if (t->Memo->toPlainText() != QLatin1String("old text"))
                    return false;
                t->Memo->setPlainText(QStringLiteral("new\ntext"));
            } else if (auto *p = dynamic_cast<TformWorkflowPageSetup *>(&d)) {
                // The script expects a width of 600 and the border box checked, matching paintPage
                // being true. Unchecking the box reaches paintPage through the setter.
                if (p->WidthEdit->value() != 600 || !p->ShowBorderBox->isChecked())
                    return false;
                p->WidthEdit->setValue(1200);
                p->ShowBorderBox->setChecked(false);
            }
            return true;
        });
        dialogs.ShowDialog(core, TWorkflowDialogs::dkEditText, nullptr);
        QCOMPARE(a->Text(), QStringLiteral("new\ntext"));
        QCOMPARE(core.UndoRedo()->UndoName(), QStringLiteral("Edit Text"));
        core.Selection()->Clear();
        // Page Setup needs no selection.
        dialogs.ShowDialog(core, TWorkflowDialogs::dkPageSetup, nullptr);
        QCOMPARE(core.CurrentWorkflow()->PageInfo().PageWidth, 1200);
        QVERIFY(!paintPage);
        QCOMPARE(core.UndoRedo()->UndoName(), QStringLiteral("Page Properties"));
    }

    void customPropertiesNaming()
    {
        TWorkflowEngineCore core;
        core.Selection()->Add(addRect(firstLayer(core), 0, 0, 100, 40));
        {
            // A fresh dialog starts with no row selected, so the label edit and the delete button
            // are off.
            TformWorkflowCustomProperties dialog;
            QVERIFY(!dialog.LabelEdit->isEnabled());
            QVERIFY(!dialog.DeleteButton->isEnabled());
            // New names rows Property1, Property2 and so on, and selects the row it adds.
            dialog.NewButton->click();
            dialog.NewButton->click();
            QCOMPARE(dialog.Rows().size(), size_t(2));
            QCOMPARE(dialog.Rows().at(0).Name, QStringLiteral("Property1"));
            QCOMPARE(dialog.Rows().at(1).Name, QStringLiteral("Property2"));
            QCOMPARE(dialog.SelectedRow(), 1);
            QVERIFY(dialog.LabelEdit->isEnabled());
            QCOMPARE(dialog.LabelEdit->text(), QStringLiteral("Property2"));
            // A field edit goes into the selected row.
            QTest::keyClicks(dialog.FormatEdit, QStringLiteral("#0.00"));
            QCOMPARE(dialog.Rows().at(1).Format, QStringLiteral("#0.00"));
            QCOMPARE(dialog.PropertyList->topLevelItem(1)->text(2), QStringLiteral("#0.00"));
            // Removes the selected row, leaving only Property1.
            dialog.DeleteButton->click();
            QCOMPARE(dialog.Rows().size(), size_t(1));
            saveShot(dialog, QStringLiteral("customproperties"));
            // ApplyTo writes the rows to core as one Define Custom Properties step.
            dialog.ApplyTo(core);
            QCOMPARE(core.UndoRedo()->UndoName(), QStringLiteral("Define Custom Properties"));
        }
        // Created without LoadFrom, it shows no rows and restarts numbering at Property1.
        TformWorkflowCustomProperties again;
        QCOMPARE(again.PropertyList->topLevelItemCount(), 0);
        again.NewButton->click();
        QCOMPARE(again.Rows().at(0).Name, QStringLiteral("Property1"));
    }

    void searchHistoryLimits()
    {
        QComboBox combo;
        combo.setEditable(true);
        // AddToHistory appends at the end, adds no second copy of a text already present, and
        // keeps at most 15 entries by dropping the oldest. After t1 to t15, adding t16 drops t1,
        // which leaves t2 at index 0 and t16 at index 14.
        for (int i = 1; i <= 12; ++i)
            TformWorkflowFindText::AddToHistory(&combo, QStringLiteral("t%1").arg(i));
        QCOMPARE(combo.count(), 12);
        QCOMPARE(combo.itemText(0), QStringLiteral("t1"));
        TformWorkflowFindText::AddToHistory(&combo, QStringLiteral("t5")); // already there
        QCOMPARE(combo.count(), 12);
        for (int i = 13; i <= 15; ++i)
            TformWorkflowFindText::AddToHistory(&combo, QStringLiteral("t%1").arg(i));
        QCOMPARE(combo.count(), 15);
        TformWorkflowFindText::AddToHistory(&combo, QStringLiteral("t16"));
        QCOMPARE(combo.count(), 15);
        QCOMPARE(combo.itemText(0), QStringLiteral("t2"));
        QCOMPARE(combo.itemText(14), QStringLiteral("t16"));
    }

    void historiesKeptInOptionsFile()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Diagram.ini"));
        TWorkflowEngineCore core;
        addRect(firstLayer(core), 0, 0, 100, 40, QStringLiteral("alpha"));
        // The dialogs' histories are read from and written to this file.
        core.Options()->DlgOptionsFile = ini;
        TWorkflowDialogs dialogs;
        dialogs.ShowDialog(core, TWorkflowDialogs::dkReplaceText, nullptr);
        // Replace is modeless. ShowDialog returns at once, and the open dialog is reached through
        // ReplaceDialog.
        TformWorkflowReplaceText *replace = dialogs.ReplaceDialog();
        QVERIFY(replace);
        replace->FindCombo->setEditText(QStringLiteral("alpha"));
        // With find text typed, Find Next is enabled but Replace is not yet.
        QVERIFY(replace->FindNextButton->isEnabled());
        QVERIFY(!replace->ReplaceButton->isEnabled());
        replace->FindNextButton->click(); // only Find Next keeps the find text
        replace->ReplaceCombo->setEditText(QStringLiteral("beta"));
        QVERIFY(replace->ReplaceAllButton->isEnabled());
        // Replace All changes the rectangle's text to beta in one Replace Text step.
        replace->ReplaceAllButton->click();
        QCOMPARE(static_cast<TWorkflowShape *>(firstLayer(core)->Objects().at(0).get())->Text(), QStringLiteral("beta"));
        QCOMPARE(core.UndoRedo()->UndoName(), QStringLiteral("Replace Text"));
        replace->close();
        // ReplaceDialog goes null only after events run, hence QTRY_VERIFY. By then the histories
        // are in the ini file.
        QTRY_VERIFY(!dialogs.ReplaceDialog());
        const IniFile file(ini);
        // Each history is a section holding a count and one key per index: replace holds beta, and
        // find holds alpha.
        QCOMPARE(file.readInteger(QStringLiteral("LASTREPLACEITEMS"), QStringLiteral("count")), 1);
        QCOMPARE(file.readString(QStringLiteral("LASTREPLACEITEMS"), QStringLiteral("0")), QStringLiteral("beta"));
        QCOMPARE(file.readString(QStringLiteral("LASTFINDITEMS"), QStringLiteral("0")), QStringLiteral("alpha"));

        // A new Find Text dialog reads them back; an absurd count reads what is there.
        IniFile edited(ini);
        // A count of 2000000000 with only key 0 present still yields just alpha.
        edited.writeInteger(QStringLiteral("LASTFINDITEMS"), QStringLiteral("count"), 2000000000);
        edited.save();
        dialogs.ShowDialog(core, TWorkflowDialogs::dkFindText, nullptr);
        QCOMPARE(dialogs.FindDialog()->FindHistory(), QStringList({QStringLiteral("alpha")}));
    }

    void modelessDialogsOpenOnce()
    {
        TWorkflowEngineCore core;
        TWorkflowDialogs dialogs;
        dialogs.ShowDialog(core, TWorkflowDialogs::dkFindText, nullptr);
        TformWorkflowFindText *find = dialogs.FindDialog();
        QVERIFY(find && find->isVisible());
        // A second ShowDialog for Find returns the already open window instead of a new one.
        dialogs.ShowDialog(core, TWorkflowDialogs::dkFindText, nullptr);
        QCOMPARE(dialogs.FindDialog(), find);
        dialogs.ShowDialog(core, TWorkflowDialogs::dkReplaceText, nullptr);
        QVERIFY(dialogs.ReplaceDialog());
        dialogs.ReplaceDialog()->close();
        QTRY_VERIFY(!dialogs.ReplaceDialog());
        // Closing Replace leaves Find open and unchanged.
        QCOMPARE(dialogs.FindDialog(), find);
        QVERIFY(find->windowFlags() & Qt::WindowStaysOnTopHint);
        // Closes whatever modeless dialogs remain. The pointer clears only after events run, so it
        // is polled.
        dialogs.CloseModeless();
        QTRY_VERIFY(!dialogs.FindDialog());
    }

    void findNextRestartsForANewText()
    {
        TWorkflowEngineCore core;
        auto *a = addRect(firstLayer(core), 0, 0, 100, 40, QStringLiteral("plan release"));
        auto *b = addRect(firstLayer(core), 0, 100, 100, 40, QStringLiteral("release notes"));
        TWorkflowDialogs dialogs;
        dialogs.ShowDialog(core, TWorkflowDialogs::dkFindText, nullptr);
        TformWorkflowFindText *find = dialogs.FindDialog();
        // Find Next stays disabled while the text is empty or only spaces.
        QVERIFY(!find->FindNextButton->isEnabled());
        find->FindCombo->setEditText(QStringLiteral("  "));
        QVERIFY(!find->FindNextButton->isEnabled());
        find->FindCombo->setEditText(QStringLiteral("release"));
        // Matches go in creation order: a first, then b on the next click.
        find->FindNextButton->click();
        QCOMPARE(core.LastFound(), a);
        find->FindNextButton->click();
        QCOMPARE(core.LastFound(), b);
        find->FindCombo->setEditText(QStringLiteral("rel"));
        find->FindNextButton->click();
        // A different text restarts from the first object, so rel finds a again instead of going
        // on after b.
        QCOMPARE(core.LastFound(), a); // another text starts over
        // Each searched text goes into the history in the order it was used.
        QCOMPARE(find->FindHistory(), QStringList({QStringLiteral("release"), QStringLiteral("rel")}));

        // Find Metadata searches the chosen field.
        b->Info().Metadata.Keywords = QStringLiteral("docs, release");
        dialogs.ShowDialog(core, TWorkflowDialogs::dkFindMetadata, nullptr);
        TformWorkflowFindMetadata *meta = dialogs.FindMetadataDialog();
        // With field index 1 chosen, searching docs finds b, whose only mention of docs is in its
        // keywords.
        meta->FieldCombo->setCurrentIndex(1);
        meta->FindCombo->setEditText(QStringLiteral("docs"));
        meta->FindNextButton->click();
        QCOMPARE(core.LastFound(), b);
        dialogs.CloseModeless();
    }

    void selectByNameSorting()
    {
        TWorkflowEngineCore core;
        addRect(firstLayer(core), 0, 0, 10, 10)->Info().Name = QStringLiteral("B");
        auto *a = addRect(firstLayer(core), 0, 20, 10, 10);
        a->Info().Name = QStringLiteral("a");
        addRect(firstLayer(core), 0, 40, 10, 10)->Info().Name = QStringLiteral("   ");
        addRect(firstLayer(core), 0, 60, 10, 10);
        TWorkflowDialogs dialogs;
        dialogs.ShowDialog(core, TWorkflowDialogs::dkSelectByName, nullptr);
        TformWorkflowSelectByName *dialog = dialogs.SelectByNameDialog();
        QVERIFY(dialog);
        // Only named shapes are listed, so the blank name and the unnamed rectangle are left out.
        // Sorting ignores case: a comes before B even though B sorts first by code point.
        QCOMPARE(dialog->ShapeList->count(), 2);
        QCOMPARE(dialog->ShapeList->item(0)->text(), QStringLiteral("a"));
        QCOMPARE(dialog->ShapeList->item(1)->text(), QStringLiteral("B"));
        // Select stays disabled until a row is current.
        QVERIFY(!dialog->SelectButton->isEnabled());
        dialog->ShapeList->setCurrentRow(0);
        QVERIFY(dialog->SelectButton->isEnabled());
        dialog->SelectButton->click();
        // Select replaces the selection with the chosen shape alone, as its primary.
        QCOMPARE(core.Selection()->Primary(), a);
        QCOMPARE(core.Selection()->Count(), 1);
        dialogs.CloseModeless();
    }

    void editStyleSetsInheritance()
    {
        TWorkflowEngineCore core;
        TWorkflowStyleManager &styles = *core.Styles();
        TWorkflowStyle *base = styles.AddStyle(QStringLiteral("Base"));
        TWorkflowStyle *derived = styles.AddStyle(QStringLiteral("Derived"));
        TWorkflowDialogs dialogs;
        {
            // Built directly to check its starting state, and destroyed before the scripted runs.
            TformWorkflowEditStyle dialog(styles, base);
            // Only other named styles are offered.
            QCOMPARE(dialog.InheritCombo->count(), 1);
            QVERIFY(!dialog.InheritBox->isChecked());
            QVERIFY(!dialog.InheritCombo->isEnabled());
        }
        ModalScript script([](QDialog &d) {
            auto &e = dynamic_cast<TformWorkflowEditStyle &>(d);
            // Checking InheritBox enables the combo. Index 0 is the only other style, which for
            // Derived is Base.
            e.InheritBox->click();
            e.InheritCombo->setCurrentIndex(0);
            return true;
        });
        QVERIFY(dialogs.EditStyle(styles, derived, nullptr));
        QCOMPARE(derived->ParentStyle(), base);
        // Base inheriting from Derived would be a cycle: refused with a message.
        QVERIFY(!dialogs.EditStyle(styles, base, nullptr));
        QVERIFY(!base->ParentStyle());
        // The refusal leaves one message in m_ui.
        QCOMPARE(m_ui->messages.size(), 1);
    }

    void preferencesRoundTrip()
    {
        TWorkflowOptions options;
        // Replaces the preferences color picker with one that sets (10, 20, 30) and reports
        // success.
        TformWorkflowPreferences::SetColorChooser([](QColor &c) {
            c = QColor(10, 20, 30);
            return true;
        });
        TWorkflowDialogs dialogs;
        ModalScript script([](QDialog &d) {
            auto &p = dynamic_cast<TformWorkflowPreferences &>(d);
            // Expects the defaults of 10 undo steps and an x spacing of 10.
            if (p.UndoStepsEdit->value() != 10 || p.XSpaceEdit->value() != 10)
                return false;
            p.XSpaceEdit->setValue(25);
            p.UndoStepsEdit->setValue(32);
            p.LargeSpacingEdit->setValue(50);
            p.ChangeColorButton->click();
            p.SnapBox->setChecked(false);
            return true;
        });
        QVERIFY(dialogs.EditPreferences(options, nullptr));
        TformWorkflowPreferences::SetColorChooser({});
        QCOMPARE(options.Grid.SpaceX(), 25);
        QCOMPARE(options.UndoSteps, 32);
        QCOMPARE(options.KeyLargeSpace(), 50);
        // Grid.Color keeps red in the low byte: 10 | 20 << 8 | 30 << 16 is 0x1E140A.
        QCOMPARE(options.Grid.Color, quint32(10 | 20 << 8 | 30 << 16));
        QVERIFY(!options.Grid.Snap);
    }

    void screenshots()
    {
        TWorkflowEngineCore core;
        auto *a = addRect(firstLayer(core), 40, 60, 120, 50, QStringLiteral("Build the release\ncandidate"));
        a->Info().Name = QStringLiteral("Build");
        a->Info().Metadata = {QStringLiteral("Build"), QStringLiteral("release, build"), QStringLiteral("Nightly")};
        a->Info().Hyperlink = {QStringLiteral("https://ci.example.org/"), QStringLiteral("_blank"), true};
        addRect(firstLayer(core), 0, 0, 10, 10)->Info().Name = QStringLiteral("Review");
        core.Selection()->Add(a);
        // Each dialog loads from core, whose primary is a, just before its screenshot.
        auto shot = [&](TWorkflowDialog &d, const QString &name) {
            d.LoadFrom(core);
            saveShot(d, name);
        };
        TformWorkflowProtection protection;
        shot(protection, QStringLiteral("protection"));
        TformWorkflowPosition position;
        shot(position, QStringLiteral("position"));
        TformWorkflowMetadata metadata;
        shot(metadata, QStringLiteral("metadata"));
        TformWorkflowShapeInfo info;
        shot(info, QStringLiteral("shapeinfo"));
        TformWorkflowOffset offset;
        shot(offset, QStringLiteral("offset"));
        TformWorkflowScale scale;
        shot(scale, QStringLiteral("scale"));
        TformWorkflowHyperlink hyperlink;
        shot(hyperlink, QStringLiteral("hyperlink"));
        TformWorkflowPageSetup page;
        shot(page, QStringLiteral("pagesetup"));
        TformWorkflowEditText text;
        shot(text, QStringLiteral("edittext"));
        TformWorkflowPreferences preferences;
        // Preferences loads from the engine options instead of through LoadFrom.
        preferences.LoadOptions(*core.Options());
        saveShot(preferences, QStringLiteral("preferences"));
        // Milestone gets values in every part. Task inherits from it but has its own elliptic
        // gradient fill with stops at 0, 0.6 and 1.
        TWorkflowStyle *milestone = core.Styles()->AddStyle(QStringLiteral("Milestone"));
        milestone->Fill()->SetKind(fkGradient);
        milestone->Fill()->Gradient()->Colors = {0xFFFFFFFF, 0xFFCFE0F7};
        milestone->Fill()->Gradient()->GradientMode = 1;
        milestone->Line()->SetColor(0xFF2F5D9E);
        milestone->Line()->SetWidth(2);
        milestone->Shadow()->SetColor(0x48203040);
        milestone->Font()->SetFontName(QStringLiteral("DejaVu Serif"));
        milestone->Font()->SetSize(12);
        milestone->Font()->SetStyle({true, false, false, false});
        milestone->Font()->SetColor(0x5D2F00);
        milestone->Paragraph()->SetHAlign(wphMiddle);
        milestone->Paragraph()->SetVAlign(wpvCenter);
        TWorkflowStyle *task = core.Styles()->AddStyle(QStringLiteral("Task"));
        task->SetInheritName(QStringLiteral("Milestone"));
        task->Fill()->SetInherit(false);
        task->Fill()->SetKind(fkGradient);
        task->Fill()->Gradient()->GradientStyle = wgsEllipse;
        task->Fill()->Gradient()->Colors = {0xFFFFDDB0, 0xFFFFF6EA, 0xFFFFFFFF};
        task->Fill()->Gradient()->Stops = {0.0f, 0.6f, 1.0f};
        TformWorkflowEditStyle style(*core.Styles(), task);
        saveShot(style, QStringLiteral("editstyle"));
        // Each part editor with a preview: the fill of the task (its own), the
        // others inherited from "Milestone" (read-only) or the task's own values.
        const struct
        {
            TWStylePart part;
            bool inherits;
            const char *name;
        } parts[] = {{spFill, false, "fill"},          {spLine, false, "line"},       {spShadow, false, "shadow"},
                     {spFont, false, "text"},          {spParagraph, false, "paragraph"},
                     {spLine, true, "line-inherited"}};
        for (const auto &p : parts) {
            // Built directly from the row's part, the task style, milestone and the row's inherits
            // flag. The last row shows the line as inherited.
            TformWorkflowPartStyle dialog(p.part, *task, milestone, p.inherits, core.Styles());
            if (p.part == spFill) {
                // The gradient's middle stop chosen, as a user editing it sees it.
                static_cast<TWorkflowFillEditor *>(dialog.Editor)->Paint->StopList->setCurrentRow(1);
            }
            saveShot(dialog, QStringLiteral("part-%1").arg(QLatin1String(p.name)));
        }
        // The modeless dialogs are opened through TWorkflowDialogs and closed together at the end.
        TWorkflowDialogs dialogs;
        dialogs.ShowDialog(core, TWorkflowDialogs::dkReplaceText, nullptr);
        saveShot(*dialogs.ReplaceDialog(), QStringLiteral("replace"));
        dialogs.ShowDialog(core, TWorkflowDialogs::dkFindMetadata, nullptr);
        saveShot(*dialogs.FindMetadataDialog(), QStringLiteral("findmetadata"));
        dialogs.ShowDialog(core, TWorkflowDialogs::dkSelectByName, nullptr);
        saveShot(*dialogs.SelectByNameDialog(), QStringLiteral("selectbyname"));
        dialogs.CloseModeless();
    }

private:
    std::unique_ptr<ScriptedUserInteraction> m_ui;
};

QTEST_MAIN(TestDiagramDialogs)
#include "tst_diagramdialogs.moc"
