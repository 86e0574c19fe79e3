// The number text and the field tables every dialog moves its values through.
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>
#include <clocale>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

#include "platform/FieldExchange.h"
#include "platform/NumberText.h"
#include "support/Controls.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"

namespace {

// Each case states whether the whole text reads as a double and as an int. Surrounding spaces and
// a leading plus are accepted; a comma, trailing letters, empty text, inf, nan and an overflow
// such as 1e400 are refused. 99999999999 reads as a double but lies past the int range, so it is
// no int.
TEST(NumberText, WholeTextParsingAndCFormatting)
{
    // A desktop locale with a decimal comma must change nothing.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The name is copied because the pointer setlocale returns may be overwritten by the next
    // setlocale call, and it is needed at the end to restore the locale.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    // isDouble and value are what ParseWholeDouble should report and store; isInt is what
    // ParseWholeInt should report.
    struct Case {
        const char* text;
        bool isDouble;
        double value;
        bool isInt;
    } cases[] = {
        {" 0.5 ", true, 0.5, false}, {"+2", true, 2, true},       {"-7", true, -7, true},
        {"1e3", true, 1000, false},  {"0,5", false, 0, false},    {"", false, 0, false},
        {"1.5x", false, 0, false},   {"inf", false, 0, false},    {"nan", false, 0, false},
        {"1e400", false, 0, false},  {"99999999999", true, 99999999999.0, false},
    };
    for (const Case& c : cases) {
        // Both outputs start at -1, so a refused parse can be seen to leave its output untouched.
        double d = -1;
        int i = -1;
        EXPECT_EQ(platform::ParseWholeDouble(QString::fromLatin1(c.text), &d), c.isDouble) << c.text;
        EXPECT_EQ(platform::ParseWholeInt(QString::fromLatin1(c.text), &i), c.isInt) << c.text;
        if (c.isDouble)
            EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        else
            EXPECT_EQ(d, -1) << c.text;   // unchanged
    }
    // With bounds 0 and 10 the upper end itself is accepted. 11 is refused and leaves i at the 10
    // stored by the call before.
    int i = 3;
    EXPECT_TRUE(platform::ParseWholeInt(QStringLiteral("10"), &i, 0, 10));
    EXPECT_FALSE(platform::ParseWholeInt(QStringLiteral("11"), &i, 0, 10));
    EXPECT_EQ(i, 10);

    double d = 0;
    // Unlike the whole-text parsers, ScanDouble reads only a leading number after spaces and
    // ignores what follows it. Text with no number in front fails.
    EXPECT_TRUE(platform::ScanDouble(QStringLiteral("  0.8xyz"), &d));
    EXPECT_DOUBLE_EQ(d, 0.8);
    EXPECT_FALSE(platform::ScanDouble(QStringLiteral("abc"), &d));

    // Without further arguments FormatFixed writes six decimals, as printf's %f does.
    EXPECT_EQ(platform::FormatFixed(0.5), "0.500000");
    // The second argument is a minimum width and the third the decimals. "0.3333" already fills
    // six characters, so no padding is added.
    EXPECT_EQ(platform::FormatFixed(1.0 / 3.0, 6, 4), "0.3333");
    // "2.5000" is six characters, so two spaces pad it on the left to the width of 8.
    EXPECT_EQ(platform::FormatFixed(2.5, 8, 4), "  2.5000");
    // At 15 significant digits the binary error of 0.1 + 0.2 (0.30000000000000004) falls away, and
    // trailing zeros are trimmed as %g trims them.
    EXPECT_EQ(platform::FormatGeneral(0.1 + 0.2, 15), "0.3");
    // Exact halves round as the C library rounds them, to the even digit, as in the control
    // files; not away from zero.
    EXPECT_EQ(platform::FormatFixed(0.0703125), "0.070312");
    EXPECT_EQ(platform::FormatFixed(0.0703135), "0.070314");   // not a half in binary
    // A negative value that rounds to zero keeps its minus sign.
    EXPECT_EQ(platform::FormatFixed(-0.0000001), "-0.000000");
    // With zero decimals 2.5 is an exact half and goes to the even digit 2.
    EXPECT_EQ(platform::FormatFixed(2.5, 0), "2");
    // 0.125 at two significant digits is 0.12 followed by an exact half, which rounds to the even
    // 0.12.
    EXPECT_EQ(platform::FormatGeneral(0.125, 2), "0.12");
    // The exponent -5 is below -4, so the general form switches to exponent notation with at least
    // two exponent digits.
    EXPECT_EQ(platform::FormatGeneral(1.0e-5, 6), "1e-05");
    EXPECT_EQ(platform::FormatGeneral(1e-5, 15), "1e-05");

    // The locale set above is process-wide, so it is put back for the tests that run later.
    std::setlocale(LC_ALL, saved.c_str());
}

// The record holds one member of each kind a field can bind: double, float, int, unsigned, an int
// read as BOOL, bool, QString and an array element. The tests compare against these defaults.
struct Values {
    double wavelength = 0.5;
    float height = 0.1f;
    int orders = 10;
    unsigned threads = 2;
    int calcTE = 1;        // BOOL
    bool silent = false;
    QString path = QStringLiteral("a.txt");
    int cores = 8;
    int mode = 1;
    int order[2] = {3, 4};
};

using V = Values;
// A radio's index in this list is the value stored in mode, so r1 stands for 1.
const char* const kModes[] = {"r0", "r1", "r2"};
// Rows are taken in this order, and a take that stops at a refusal skips the rows after it. Range
// bounds the value, Refusal replaces the message, MaxChars caps the text length, and a ShowOnly
// row is shown but never read back.
const platform::Field<V> kFields[] = {
    platform::RadioField(kModes, &V::mode),
    platform::IntField("c9", &V::order, 1),
    platform::NumberField("c1", &V::wavelength).Range(0.1, 10),
    platform::NumberField("c2", &V::height).Decimals(4, 6),
    platform::IntField("c3", &V::orders).Range(0, 100),
    platform::IntField("c4", &V::threads).Refusal("Please enter a positive integer."),
    platform::CheckField("c5", &V::calcTE),
    platform::CheckField("c6", &V::silent),
    platform::TextField("c7", &V::path).MaxChars(5),
    platform::IntField("c8", &V::cores).ShowOnly(),
};

// Gives each control the object name its row in kFields names. c8 is a QLabel because its row is
// show-only.
class Page : public QWidget {
public:
    Page()
    {
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"r0", "r1", "r2"}) {
            auto* radio = new QRadioButton(this);
            radio->setObjectName(QString::fromLatin1(name));
            layout->addWidget(radio);
        }
        for (const char* name : {"c1", "c2", "c3", "c4", "c7", "c9"}) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QString::fromLatin1(name));
            layout->addWidget(edit);
        }
        for (const char* name : {"c5", "c6"}) {
            auto* box = new QCheckBox(this);
            box->setObjectName(QString::fromLatin1(name));
            layout->addWidget(box);
        }
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("c8"));
        layout->addWidget(label);
    }
    // findChild returns null when no child has the name or the type differs.
    QLineEdit* Edit(const char* name) { return findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QCheckBox* Box(const char* name) { return findChild<QCheckBox*>(QString::fromLatin1(name)); }
    QRadioButton* Radio(const char* name)
    {
        return findChild<QRadioButton*>(QString::fromLatin1(name));
    }
};

TEST(FieldExchange, ShowAndTakeRoundTrip)
{
    Page page;
    Values v;
    v.calcTE = 2;   // only TRUE ticks a BOOL check
    platform::ShowFields(&page, kFields, v);
    // Without Decimals, 0.5 is shown with no trailing zeros. c2 asks for four decimals, so 0.1f
    // shows as "0.1000".
    EXPECT_EQ(page.Edit("c1")->text(), "0.5");
    EXPECT_EQ(page.Edit("c2")->text(), "0.1000");
    EXPECT_EQ(page.Edit("c3")->text(), "10");
    // A BOOL member of 2 is not TRUE, so the box stays clear.
    EXPECT_FALSE(page.Box("c5")->isChecked());
    EXPECT_EQ(support::Control<QLabel>(page, "c8")->text(), "8");

    page.Edit("c1")->setText(QStringLiteral(" 2.25 "));
    page.Edit("c2")->setText(QStringLiteral("1e-3"));
    page.Edit("c4")->setText(QStringLiteral("+7"));
    page.Box("c5")->setChecked(true);
    page.Box("c6")->setChecked(true);
    page.Edit("c7")->setText(QStringLiteral("b.txt"));
    // An empty result means every row was accepted.
    EXPECT_FALSE(platform::TakeFields(&page, kFields, v));
    EXPECT_DOUBLE_EQ(v.wavelength, 2.25);
    EXPECT_FLOAT_EQ(v.height, 0.001f);
    EXPECT_EQ(v.threads, 7u);
    // A ticked box writes TRUE, 1, back into the BOOL int.
    EXPECT_EQ(v.calcTE, 1);
    EXPECT_TRUE(v.silent);
    EXPECT_EQ(v.path, "b.txt");
    // The label of the show-only row is not read back, so cores keeps 8.
    EXPECT_EQ(v.cores, 8);
}

TEST(FieldExchange, RefusalsLeaveTheMemberAndNameTheControl)
{
    Page page;
    Values v;
    platform::ShowFields(&page, kFields, v);
    struct Case {
        const char* control;
        const char* text;
        const char* message;
    } cases[] = {
        {"c1", "0.05", "Please enter a number between 0.1 and 10."},
        {"c1", "0,5", "Please enter a number between 0.1 and 10."},
        {"c2", "1e60", "Please enter a number."},   // beyond float
        {"c3", "1.0", "Please enter an integer between 0 and 100."},
        {"c4", "-1", "Please enter a positive integer."},
        {"c7", "toolong", "Please enter no more than 5 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // The snapshot checks that a refused row leaves every member as it was.
        const Values before = v;
        page.Edit(c.control)->setText(QString::fromLatin1(c.text));
        // Only the row bound to the named control is taken.
        const auto refused = platform::TakeOneField(&page, kFields, c.control, v);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->control, page.Edit(c.control));
        EXPECT_EQ(refused->message, QString::fromLatin1(c.message));
        EXPECT_EQ(v.wavelength, before.wavelength);
        EXPECT_EQ(v.height, before.height);
        EXPECT_EQ(v.orders, before.orders);
        EXPECT_EQ(v.threads, before.threads);
        EXPECT_EQ(v.path, before.path);
        // Showing v again replaces the refused text, so each case and the takes below start from
        // accepted controls.
        platform::ShowFields(&page, kFields, v);
    }

    // Stopping at the first refusal leaves later rows alone; taking all takes them.
    page.Edit("c1")->setText(QStringLiteral("x"));
    // 50 is valid, but the c3 row comes after the c1 row, which refuses "x".
    page.Edit("c3")->setText(QStringLiteral("50"));
    auto refused = platform::TakeFields(&page, kFields, v);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->control, page.Edit("c1"));
    EXPECT_EQ(v.orders, 10);
    page.Edit("c4")->setText(QStringLiteral("y"));
    // TakeAll goes on past a refusal and takes c3. It still reports the first refusal, c1, even
    // though c4 is refused too.
    refused = platform::TakeFields(&page, kFields, v, platform::TakeMode::TakeAll);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->control, page.Edit("c1"));
    EXPECT_EQ(v.orders, 50);

    // The refusal: a warning under the caption, then focus and selection on the field.
    page.show();
    // Shown and active, so the focus can move to the refused field.
    QApplication::setActiveWindow(&page);
    support::MessageRecorder messages;
    platform::RefuseField(&page, *refused, QStringLiteral("Settings"));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Please enter a number between 0.1 and 10.");
    EXPECT_EQ(messages.messages()[0].caption, "Settings");
    EXPECT_EQ(messages.messages()[0].flags, platform::MB_OK | platform::MB_ICONWARNING);
    // All of the refused text is selected, so the user can type over it.
    EXPECT_EQ(page.Edit("c1")->selectedText(), "x");
}

// A refusal is led by the name the user knows the field by, wherever the form puts it.
TEST(FieldExchange, RefusalsAreLedByTheFieldsLabel)
{
    QWidget form;
    auto* rows = new QVBoxLayout(&form);
    auto* named = new QLineEdit;
    named->setAccessibleName(QStringLiteral("Layer thickness"));
    rows->addWidget(named);

    auto* line = new QHBoxLayout;
    // The mnemonic ampersand is dropped, and the label's own colon is not doubled.
    auto* buddyLabel = new QLabel(QStringLiteral("&Wavelength:"));
    auto* buddied = new QLineEdit;
    buddyLabel->setBuddy(buddied);
    line->addWidget(buddyLabel);
    line->addWidget(buddied);
    rows->addLayout(line);

    auto* before = new QHBoxLayout;
    // This label has no colon, so one is added before the message.
    before->addWidget(new QLabel(QStringLiteral("# of Slices")));
    before->addSpacing(8);
    auto* following = new QLineEdit;
    before->addWidget(following);
    rows->addLayout(before);

    // A label in the cell to the left of the edit names it.
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Bottom")), 0, 0);
    auto* inGrid = new QLineEdit;
    grid->addWidget(inGrid, 0, 1);
    rows->addLayout(grid);

    auto* bare = new QLineEdit;
    rows->addWidget(bare);

    struct Case {
        QLineEdit* control;
        const char* shown;
    } cases[] = {
        {named, "Layer thickness: Please enter a number."},
        {buddied, "Wavelength: Please enter a number."},
        {following, "# of Slices: Please enter a number."},
        {inGrid, "Bottom: Please enter a number."},
        {bare, "Please enter a number."},   // nothing names it: the message as it was
    };
    form.show();
    for (const Case& c : cases) {
        support::MessageRecorder messages;
        // The refusal is built in place from the control and its message.
        platform::RefuseField(&form, {c.control, QStringLiteral("Please enter a number.")},
                              QStringLiteral("Layer"));
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text, QString::fromUtf8(c.shown));
    }
}

TEST(FieldExchange, RadioGroupsAndArrayElements)
{
    Page page;
    Values v;
    platform::ShowFields(&page, kFields, v);
    // The mode member of 1 ticks r1.
    EXPECT_TRUE(page.Radio("r1")->isChecked());
    // The c9 row binds order[1], which is 4.
    EXPECT_EQ(page.Edit("c9")->text(), "4");

    page.Radio("r2")->setChecked(true);
    page.Edit("c9")->setText(QStringLiteral("12"));
    // order[0] is not bound to any row, so it keeps 3.
    EXPECT_FALSE(platform::TakeFields(&page, kFields, v));
    EXPECT_EQ(v.mode, 2);
    EXPECT_EQ(v.order[0], 3);
    EXPECT_EQ(v.order[1], 12);

    // A value outside the group ticks no radio; with none ticked the member stays.
    v.mode = 7;
    platform::ShowFields(&page, kFields, v);
    for (const char* name : kModes)
        EXPECT_FALSE(page.Radio(name)->isChecked()) << name;
    EXPECT_FALSE(platform::TakeFields(&page, kFields, v));
    EXPECT_EQ(v.mode, 7);
}

// A field the user edited is taken as typed, even when the keys end on the text it showed: a
// number is read from its text, and a text counts as typed (a name read in a code page is then
// saved in UTF-8). A field nobody touched gives back the value it was shown for, to the last
// digit; text set by code is no edit, and showing the record anew forgets an edit.
TEST(FieldExchange, AFieldTheUserEditedIsTakenAsTyped)
{
    // Deletes the last letter and types it again, which leaves the same text but counts as a user
    // edit.
    const auto retypeLastKey = [](QLineEdit* e) { support::RetypeLastLetter(e, e->text()); };
    const struct {
        const char* what;
        std::function<void(Page&)> act;
        // Whether the take should read the fields as typed rather than give back the values they
        // were shown for.
        bool typed;
    } cases[] = {
        {"untouched", [](Page&) {}, false},
        {"set by code to the text shown",
         [](Page& p) {
             p.Edit("c2")->setText(p.Edit("c2")->text());
             p.Edit("c7")->setText(p.Edit("c7")->text());
         },
         false},
        {"last key deleted and typed again",
         [&](Page& p) {
             retypeLastKey(p.Edit("c2"));
             retypeLastKey(p.Edit("c7"));
         },
         true},
        {"edited, then shown anew",
         [&](Page& p) {
             retypeLastKey(p.Edit("c2"));
             retypeLastKey(p.Edit("c7"));
             Values shown;
             shown.height = 0.123456f;
             shown.path = QStringLiteral(u"s\u00FCd");
             // A different record with the same values is shown; showing anew forgets the edit
             // even though the texts do not change.
             platform::ShowFields(&p, kFields, shown);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page page;
        Values v;
        // At four decimals 0.123456f shows as "0.1235". A typed take reads 0.1235, while an
        // untouched field gives back 0.123456 exactly, which tells the two apart.
        v.height = 0.123456f;
        // A non-ASCII name, so whether the text counts as typed decides how it is later saved.
        v.path = QStringLiteral(u"s\u00FCd");
        platform::ShowFields(&page, kFields, v);
        ASSERT_EQ(page.Edit("c2")->text(), "0.1235");
        c.act(page);
        EXPECT_EQ(page.Edit("c2")->text(), "0.1235");
        EXPECT_EQ(page.Edit("c7")->text(), v.path);
        // Read before the take: a typed-at mark later than this shows the text was counted as
        // typed during the take.
        const std::uint64_t before = platform::TextTypingClock();
        EXPECT_FALSE(platform::TakeFields(&page, kFields, v));
        EXPECT_EQ(v.height, c.typed ? 0.1235f : 0.123456f);
        EXPECT_EQ(platform::TextTypedAt(v.path) > before, c.typed);
        // In every case the text itself comes back unchanged; only its typed mark differs.
        EXPECT_EQ(v.path, QStringLiteral(u"s\u00FCd"));
    }
}

}  // namespace
