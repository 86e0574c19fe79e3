// The page framework: the order of the page protocol, one shown page at a time, and declared
// fields shown, checked and stored by the framework.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>

#include "model/LayerData.h"
#include "stack/layer/StackedDialog.h"
#include "support/MessageRecorder.h"

using namespace stack;

namespace {

std::string g_log;

// A page that logs its protocol and declares one number field over the record's thickness.
class LoggingPage : public TStackedPage {
public:
    LoggingPage()
    {
        auto* layout = new QVBoxLayout(this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("thicknessEdit"));
        layout->addWidget(edit);
    }
    void OnInitPage() override
    {
        Log("init");
        static const platform::Field<CLayerData> fields[] = {
            platform::NumberField("thicknessEdit", &CLayerData::m_flThickness).Range(0, 10),
        };
        DeclareFields(fields, Layer());
    }
    void OnSetActive() override
    {
        Log("set");
        TStackedPage::OnSetActive();
    }
    void OnKillActive() override
    {
        Log("kill");
        TStackedPage::OnKillActive();
    }
    void OnDestroyPage() override { Log("destroy"); }
    QLineEdit* Edit() const { return findChild<QLineEdit*>(QStringLiteral("thicknessEdit")); }

private:
    void Log(const char* what) { g_log += std::to_string(PageId()) + what + " "; }
};

class TestDialog : public TStackedDialog {
public:
    explicit TestDialog(CLayerData& layer)
    {
        auto* layout = new QVBoxLayout(this);
        auto* placeholder = new QWidget(this);
        layout->addWidget(placeholder);
        SetPlaceholder(placeholder);
        LayerPageContext c;
        c.layer = &layer;
        SetPageContext(c);
    }
    ~TestDialog() override { DestroyAllPages(); }

protected:
    std::unique_ptr<TStackedPage> CreatePage(int id) override
    {
        if (id >= 100)
            return nullptr;
        return std::make_unique<LoggingPage>();
    }
    void OnPageChanged(int id, bool activated) override
    {
        g_log += std::to_string(id) + (activated ? "on " : "off ");
    }
};

class StackedDialogTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    CLayerData m_layer;
    support::MessageRecorder m_messages;
};

}  // namespace

TEST_F(StackedDialogTest, PagesFollowTheProtocolOneShownAtATime)
{
    TestDialog dlg(m_layer);
    EXPECT_NE(dlg.AddPage(1), nullptr);
    EXPECT_NE(dlg.AddPage(2), nullptr);
    EXPECT_NE(dlg.AddPage(3), nullptr);
    EXPECT_EQ(dlg.AddPage(100), nullptr);  // an id the dialog does not know adds nothing
    EXPECT_EQ(dlg.Page(100), nullptr);
    EXPECT_EQ(g_log, "1init 2init 3init ");

    g_log.clear();
    dlg.DeactivateActivePage();  // nothing shown: nothing happens
    dlg.SetActivePage(1);
    dlg.SetActivePage(1);        // the shown page is stored and loaded again
    dlg.SetActivePage(2);
    EXPECT_EQ(g_log, "1set 1on 1kill 1off 1set 1on 1kill 1off 2set 2on ");
    EXPECT_EQ(dlg.GetActivePage(), dlg.Page(2));
    EXPECT_TRUE(dlg.Page(2)->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.Page(1)->isVisibleTo(&dlg));

    g_log.clear();
    dlg.SetActivePage(42);  // no such page: the shown one is only left
    EXPECT_EQ(g_log, "2kill 2off ");
    EXPECT_EQ(dlg.GetActivePage(), nullptr);

    // The end stores every created page, shown or not, in the order they were added.
    g_log.clear();
    dlg.SetActivePage(3);
    g_log.clear();
    dlg.done(QDialog::Rejected);
    EXPECT_EQ(g_log, "1kill 1destroy 2kill 2destroy 3kill 3destroy ");
    EXPECT_EQ(dlg.Page(1), nullptr);
}

TEST_F(StackedDialogTest, DeclaredFieldsAreShownCheckedAndStored)
{
    TestDialog dlg(m_layer);
    auto* page = static_cast<LoggingPage*>(dlg.AddPage(1));
    m_layer.m_flThickness = 0.25f;
    dlg.SetActivePage(1);
    EXPECT_EQ(page->Edit()->text(), QStringLiteral("0.25"));

    page->Edit()->setText(QStringLiteral("2.5"));
    EXPECT_TRUE(page->ValidatePage());
    EXPECT_FLOAT_EQ(m_layer.m_flThickness, 0.25f);  // checking stores nothing
    dlg.DeactivateActivePage();
    EXPECT_FLOAT_EQ(m_layer.m_flThickness, 2.5f);

    dlg.SetActivePage(1);
    page->Edit()->setText(QStringLiteral("11"));
    EXPECT_FALSE(page->ValidatePage());
    ASSERT_EQ(m_messages.messages().size(), 1u);
    EXPECT_TRUE(m_messages.texts()[0].contains(QStringLiteral("between 0 and 10")));
    // Leaving the page keeps the record's value for what was refused.
    dlg.DeactivateActivePage();
    EXPECT_FLOAT_EQ(m_layer.m_flThickness, 2.5f);
}

TEST_F(StackedDialogTest, EnterAndEscInsideAPageDoNotEndTheDialog)
{
    TestDialog dlg(m_layer);
    auto* page = static_cast<LoggingPage*>(dlg.AddPage(1));
    dlg.SetActivePage(1);
    dlg.show();
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(page->Edit(), &press);
        EXPECT_TRUE(dlg.isVisible());
    }
}
