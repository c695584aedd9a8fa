#include "widgets/PasswordField.h"

#include "app/Theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString bullets(int n) {
    return QString(n, QChar(0x2022));
}

} // namespace

// Hidden characters show as • in every state of the field (its own style changes with an
// error), and in any other password field under the application's style sheet.
TEST(PasswordFieldTest, hiddenTextIsMaskedWithBullets) {
    PasswordField field(QStringLiteral("password"));
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    QTest::keyClicks(field.lineEdit(), "secret");
    EXPECT_EQ(field.lineEdit()->displayText(), bullets(6));

    field.setErrorText(QStringLiteral("Incorrect password. Please try again."));
    EXPECT_EQ(field.lineEdit()->displayText(), bullets(6));
    field.setTextHidden(false);
    EXPECT_EQ(field.lineEdit()->displayText(), QStringLiteral("secret"));
    field.setTextHidden(true);
    field.setErrorText(QString());
    EXPECT_EQ(field.lineEdit()->displayText(), bullets(6));

    qApp->setStyleSheet(Theme::styleSheet(true));
    QLineEdit plain;
    plain.setEchoMode(QLineEdit::Password);
    plain.setText(QStringLiteral("abc"));
    EXPECT_EQ(plain.displayText(), bullets(3));
    qApp->setStyleSheet(QString());
}
