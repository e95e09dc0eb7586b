// SPDX-License-Identifier: MIT
// millcalc.exe as Windows reads it: the version information Explorer and the installer show is the
// project's version, and the icon has every size Windows asks for, each one Windows can read.
// millcalc.exe is the one beside the test in the build tree.
#include <QCoreApplication>
#include <QDir>
#include <QtTest>

#include <set>
#include <windows.h>

namespace {

QString program()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("millcalc.exe"));
}

// An icon group resource as the executable holds it: a header, then one entry per picture.
#pragma pack(push, 2)
struct GroupIconEntry
{
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader
{
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

} // namespace

class ExecutableTest : public QObject
{
    Q_OBJECT

private slots:
    void versionInformation();
    void icon();
};

void ExecutableTest::versionInformation()
{
    const std::wstring path = QDir::toNativeSeparators(program()).toStdWString();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    QVERIFY2(size > 0, qPrintable(program()));
    QByteArray data(static_cast<qsizetype>(size), '\0');
    QVERIFY(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));

    void* value = nullptr;
    UINT length = 0;
    QVERIFY(VerQueryValueW(data.data(), L"\\", &value, &length));
    QCOMPARE(length, UINT {sizeof(VS_FIXEDFILEINFO)});
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    QCOMPARE(fixed->dwSignature, DWORD {0xFEEF04BD});
    const QString numbers = QStringLiteral("%1.%2.%3.%4")
                                .arg(HIWORD(fixed->dwFileVersionMS))
                                .arg(LOWORD(fixed->dwFileVersionMS))
                                .arg(HIWORD(fixed->dwFileVersionLS))
                                .arg(LOWORD(fixed->dwFileVersionLS));
    QCOMPARE(numbers, QStringLiteral(MILLCALC_VERSION ".0"));
    QCOMPARE(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    QCOMPARE(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    QCOMPARE(fixed->dwFileType, DWORD {VFT_APP});

    // The strings Explorer's details show, in the table for US English, Unicode.
    const auto text = [&data](const wchar_t* name) {
        void* found = nullptr;
        UINT characters = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueW(data.data(), key.c_str(), &found, &characters) || characters == 0) {
            return QString();
        }
        return QString::fromWCharArray(static_cast<const wchar_t*>(found));
    };
    QCOMPARE(text(L"FileVersion"), QStringLiteral(MILLCALC_VERSION));
    QCOMPARE(text(L"ProductVersion"), QStringLiteral(MILLCALC_VERSION));
    QCOMPARE(text(L"ProductName"), QStringLiteral("millcalc"));
    QCOMPARE(text(L"OriginalFilename"), QStringLiteral("millcalc.exe"));
    QVERIFY(!text(L"FileDescription").isEmpty());
    QVERIFY(text(L"LegalCopyright").startsWith(QLatin1String("Copyright (c) ")));
}

void ExecutableTest::icon()
{
    const HMODULE module = LoadLibraryExW(QDir::toNativeSeparators(program()).toStdWString().c_str(), nullptr,
                                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    QVERIFY2(module != nullptr, qPrintable(program()));
    // The name Qt's window class takes the icon by.
    const HRSRC group = FindResourceW(module, L"IDI_ICON1", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    QVERIFY(group != nullptr);
    const auto* header = static_cast<const GroupIconHeader*>(LockResource(LoadResource(module, group)));
    QVERIFY(header != nullptr);
    QCOMPARE(header->type, WORD {1});
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 1);
    std::set<int> sizes;
    for (WORD i = 0; i < header->count; ++i) {
        const int size = entries[i].width == 0 ? 256 : entries[i].width;
        QCOMPARE(entries[i].height == 0 ? 256 : entries[i].height, size);
        QCOMPARE(entries[i].bitCount, WORD {32});
        sizes.insert(size);
        // Each picture is one Windows can make an icon of.
        const HRSRC picture = FindResourceW(module, MAKEINTRESOURCEW(entries[i].id), MAKEINTRESOURCEW(3)); // RT_ICON
        QVERIFY(picture != nullptr);
        auto* bits = static_cast<BYTE*>(LockResource(LoadResource(module, picture)));
        const HICON made =
            CreateIconFromResourceEx(bits, SizeofResource(module, picture), TRUE, 0x00030000, size, size, 0);
        QVERIFY2(made != nullptr, qPrintable(QString::number(size)));
        DestroyIcon(made);
    }
    QCOMPARE(sizes, (std::set<int> {16, 24, 32, 48, 64, 256}));
    FreeLibrary(module);
}

QTEST_GUILESS_MAIN(ExecutableTest)
#include "executable_test.moc"
