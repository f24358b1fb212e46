#include <gtest/gtest.h>

#include <memory>

#include "platform/byte_channel.h"
#include "platform/serial_port.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/port_name.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "platform/vendor/serial_route.h"
#include "tests/platform/pty_pair.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/virtual_loop.h"

namespace {

using platform::vendor::ComPortFromName;
using platform::vendor::ComPortName;
using platform::vendor::DlnexStandIn;
using platform::vendor::EndpointFactory;
using platform::vendor::QtrvStandIn;
using Bytes = std::vector<std::uint8_t>;

// Adds no end mark: a test that wants a well-formed name writes the @ itself.
Bytes TextBytes(std::string_view s) { return {s.begin(), s.end()}; }

// The same telegram routines under the two libraries' names.
struct Dlnex {
    using Library = DlnexStandIn;
    static constexpr const char* kInit = "DLNEX_DllInit";
    static std::int32_t Init(Library& l, const Bytes& name) { return l.DLNEX_DllInit(name); }
    static std::int32_t DeInit(Library& l) { return l.DLNEX_DllDeInit(); }
    // n is the index of the last byte to send, not a count: 3 sends four bytes.
    static std::int32_t Write(Library& l, std::int32_t n, const Bytes& b) {
        return l.DLNEX_ConvWriteData(n, b);
    }
    static std::int32_t Read(Library& l, std::uint8_t& b) { return l.DLNEX_ConvReadData(b); }
    static std::int32_t Count(Library& l, std::int32_t& c) { return l.DLNEX_ConvGetByteCount(c); }
};
struct Qtrv {
    using Library = QtrvStandIn;
    static constexpr const char* kInit = "QTRV_Dll_Init";
    // This Init takes a number ahead of the name. The log check therefore looks at the last
    // argument, where both libraries have the name.
    static std::int32_t Init(Library& l, const Bytes& name) { return l.QTRV_Dll_Init(3, name); }
    static std::int32_t DeInit(Library& l) { return l.QTRV_Dll_DeInit(); }
    static std::int32_t Write(Library& l, std::int32_t n, const Bytes& b) {
        return l.QTRV_Dll_ConvWriteData(n, b);
    }
    static std::int32_t Read(Library& l, std::uint8_t& b) { return l.QTRV_Dll_ConvReadData(b); }
    static std::int32_t Count(Library& l, std::int32_t& c) {
        return l.QTRV_Dll_ConvGetByteCount(c);
    }
};

// Holds both ends of a simulated line: the library gets tool through Factory, while the test plays
// the other side through machine. Api picks the adapter, and with it the library under test.
template <class Api>
class LibraryStandInTest : public VirtualLoopTest {
protected:
    LibraryStandInTest() {
        platform::LineModel line;
        line.enabled = true;  // bytes take their time at 38,400 baud
        std::tie(tool, machine) = platform::MakeChannelPair(loop, line);
    }

    EndpointFactory Factory() {
        return [this](int port) -> std::shared_ptr<platform::ByteEndpoint> {
            // Recorded before the decision, so refused ports are listed too. An empty list thus
            // means that the name was turned down before a port was asked for.
            requestedPorts.push_back(port);
            return port == 16 ? nullptr : tool;  // COM16 stands for a port that cannot be had
        };
    }

    // Everything the library holds of the answer, byte by byte as the system reads it.
    Bytes ReadAllBytes(typename Api::Library& lib) {
        // A non-zero result ends the loop and means only that no byte is there at this moment, so
        // a caller must first wait until the whole answer has come.
        Bytes got;
        std::uint8_t byte = 0;
        while (Api::Read(lib, byte) == 0) got.push_back(byte);
        return got;
    }

    std::shared_ptr<platform::ByteEndpoint> tool, machine;
    std::vector<int> requestedPorts;
};

using Libraries = ::testing::Types<Dlnex, Qtrv>;
TYPED_TEST_SUITE(LibraryStandInTest, Libraries);

TYPED_TEST(LibraryStandInTest, CarriesATelegramBothWaysAndRecordsTheCalls) {
    using Api = TypeParam;
    typename Api::Library lib(this->Factory());
    ASSERT_EQ(Api::Init(lib, ComPortName(3)), 0);
    EXPECT_EQ(this->requestedPorts, std::vector<int>{3});
    EXPECT_EQ(lib.ComPort(), 3);

    // The buffer may be longer than the telegram: bytes 0..n go out, nothing more.
    const Bytes request = {0xAA, 0x01, 0x01, 0x53, 0xEE, 0xEE};
    ASSERT_EQ(Api::Write(lib, 3, request), 0);
    // Index 3 means four bytes; the line model spreads them over time, so the loop has to run
    // before the machine has them all.
    this->loop.WaitUntil([&] { return this->machine->Available() == 4; });
    EXPECT_EQ(this->machine->ReadAll(), (Bytes{0xAA, 0x01, 0x01, 0x53}));

    const Bytes answer = {0xAA, 0x03, 0x01, 0x01, 0x00, 0x51};
    this->machine->Write(answer);
    std::int32_t count = -1;
    this->loop.WaitUntil([&] { return Api::Count(lib, count) == 0 && count == 6; });
    EXPECT_EQ(this->ReadAllBytes(lib), answer);
    ASSERT_EQ(Api::Count(lib, count), 0);
    EXPECT_EQ(count, 0);

    const auto& calls = lib.Log().Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().name, Api::kInit);
    EXPECT_EQ(calls.front().result, 0);
    EXPECT_EQ(std::get<Bytes>(calls.front().args.back()), ComPortName(3));
    // The name before the bracket differs between the libraries, so the comparison starts at the
    // bracket. The logged buffer is cut to the four bytes sent, and the printable 0x53 appears as
    // S.
    EXPECT_EQ(calls[1].ToString().substr(calls[1].ToString().find('(')),
              "(3, \"\\xAA\\x01\\x01S\") = 0");
}

TYPED_TEST(LibraryStandInTest, FailsCleanlyWithoutAStartedLibrary) {
    using Api = TypeParam;
    typename Api::Library lib(this->Factory());
    // Starts at 7 so that the check below shows a failed call setting the count to 0.
    std::int32_t count = 7;
    std::uint8_t byte = 0;
    EXPECT_NE(Api::Write(lib, 0, Bytes{0xAA}), 0);
    EXPECT_NE(Api::Count(lib, count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_NE(Api::Read(lib, byte), 0);

    EXPECT_NE(Api::Init(lib, TextBytes("\\\\.\\LPT1@")), 0);
    EXPECT_NE(Api::Init(lib, TextBytes("\\\\.\\COM3")), 0);  // no "@": the text never ends
    EXPECT_TRUE(this->requestedPorts.empty());
    // A well-formed name this time, but the factory returns null for 16: Init must fail and leave
    // the library stopped.
    EXPECT_NE(Api::Init(lib, ComPortName(16)), 0);
    EXPECT_FALSE(lib.IsStarted());

    ASSERT_EQ(Api::Init(lib, ComPortName(2)), 0);
    EXPECT_NE(Api::Write(lib, 4, Bytes{0xAA, 0x01}), 0);  // index beyond the buffer: nothing sent
    EXPECT_EQ(Api::DeInit(lib), 0);
    EXPECT_EQ(Api::DeInit(lib), 0);  // shutdown de-initialises whether started or not
    EXPECT_NE(Api::Write(lib, 0, Bytes{0xAA}), 0);
    this->loop.WaitFor(10);
    EXPECT_EQ(this->machine->Available(), 0u);
}

TYPED_TEST(LibraryStandInTest, ALateStartAnswersNotReadyUntilItsTurnComes) {
    using Api = TypeParam;
    typename Api::Library lib(this->Factory());
    // The argument counts refused Init calls: with 2, attempts one and two get kNotReady and the
    // third opens the port.
    lib.StartLate(2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(Api::Init(lib, ComPortName(3)), platform::vendor::transport_result::kNotReady);
        EXPECT_FALSE(lib.IsStarted());
        EXPECT_NE(Api::Write(lib, 0, Bytes{0xAA}), 0);
    }
    EXPECT_TRUE(this->requestedPorts.empty());  // nothing was opened meanwhile
    ASSERT_EQ(Api::Init(lib, ComPortName(3)), 0);
    EXPECT_TRUE(lib.IsStarted());
    EXPECT_EQ(this->requestedPorts, std::vector<int>{3});
    EXPECT_EQ(Api::Write(lib, 0, Bytes{0xAA}), 0);
}

TYPED_TEST(LibraryStandInTest, TellsOnceOfArrivingBytesAndPromisesNothingWhileBytesWait) {
    using Api = TypeParam;
    typename Api::Library lib(this->Factory());
    // Shared by the callbacks of this test, so a stray call from a refused registration would be
    // counted as well.
    int notices = 0;
    EXPECT_FALSE(lib.NotifyOnInput([&] { ++notices; }));  // not started
    ASSERT_EQ(Api::Init(lib, ComPortName(3)), 0);
    ASSERT_TRUE(lib.NotifyOnInput([&] { ++notices; }));

    this->machine->Write(Bytes{0xAA, 0x02, 0x01, 0x53, 0x00});
    this->loop.WaitUntil([&] { return notices > 0; });
    this->loop.WaitFor(10);  // the later bytes of the answer tell nothing more
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(lib.NotifyOnInput([&] { ++notices; }));  // the answer waits to be read
    EXPECT_EQ(this->ReadAllBytes(lib).size(), 5u);

    ASSERT_TRUE(lib.NotifyOnInput([&] { ++notices; }));
    Api::DeInit(lib);  // a closed library forgets the notice
    this->machine->Write(Bytes{0xAA});
    this->loop.WaitFor(10);
    EXPECT_EQ(notices, 1);
}

TEST(PortNameTest, BuildsAndParsesTheInitBytes) {
    // Spelled out, these bytes are \\.\COM3@, where the @ marks the end of the name.
    EXPECT_EQ(ComPortName(3), (Bytes{0x5C, 0x5C, 0x2E, 0x5C, 0x43, 0x4F, 0x4D, 0x33, 0x40}));
    const Bytes twelve = ComPortName(12);
    ASSERT_EQ(twelve.size(), 10u);
    EXPECT_EQ(Bytes(twelve.end() - 3, twelve.end()), (Bytes{0x31, 0x32, 0x40}));
    for (int port = 1; port <= 16; ++port) EXPECT_EQ(ComPortFromName(ComPortName(port)), port);

    EXPECT_EQ(ComPortFromName(TextBytes("\\\\.\\com7@")), 7);
    EXPECT_EQ(ComPortFromName(TextBytes("COM4@ignored after the end")), 4);
    // Refused in turn: no end mark, no digits, port 0, another device, four digits, a space before
    // the end mark, a bare end mark and an empty text.
    for (const char* bad : {"\\\\.\\COM3", "\\\\.\\COM@", "\\\\.\\COM0@", "\\\\.\\LPT1@",
                            "\\\\.\\COM1234@", "\\\\.\\COM3 @", "@", ""}) {
        EXPECT_FALSE(ComPortFromName(TextBytes(bad)).has_value()) << bad;
    }
}

TEST(DlnexStandInTest, ParameterRoutinesAndRevisionAreRecordedWithNeutralResults) {
    // No factory is needed: the calls below open no port, and they succeed without an Init.
    DlnexStandIn lib(nullptr);
    lib.SetRevision({4, 4, 1, 0});
    std::array<std::uint8_t, 4> revision{};
    EXPECT_EQ(lib.DLNEX_ConvGetSWRevision(3, revision), 0);
    EXPECT_EQ(revision, (std::array<std::uint8_t, 4>{4, 4, 1, 0}));
    EXPECT_EQ(lib.DLNEX_ConvClearParameterList(), 0);
    EXPECT_EQ(lib.DLNEX_ConvAddParameterDescription(TextBytes("C:\\liste.txt@"), 0), 0);

    std::vector<std::string> log;
    for (const auto& call : lib.Log().Calls()) log.push_back(call.ToString());
    // Entries stand in call order, and SetRevision leaves none. The revision is logged as the call
    // filled it in, not as the zeros passed to it.
    const std::vector<std::string> expected = {
        "DLNEX_ConvGetSWRevision(3, \"\\x04\\x04\\x01\\x00\") = 0",
        "DLNEX_ConvClearParameterList() = 0",
        "DLNEX_ConvAddParameterDescription(\"C:\\liste.txt@\", 0) = 0",
    };
    EXPECT_EQ(log, expected);
}

TEST(QtrvStandInTest, ParameterIndexAndRevisionAreRecorded) {
    QtrvStandIn lib(nullptr);
    // Filled with 9 so that the zeros expected below must have been written by the call; no
    // revision is set on this library.
    std::array<std::uint8_t, 4> revision{9, 9, 9, 9};
    EXPECT_EQ(lib.QTRV_Dll_ConvGetSWRevision(3, revision), 0);
    EXPECT_EQ(revision, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(lib.QTRV_Dll_ClearParameterIndex(), 0);
    EXPECT_EQ(lib.QTRV_Dll_ExtendParameterIndex(TextBytes("C:\\Modul_STM32\\liste.txt@"), 1), 0);
    ASSERT_EQ(lib.Log().Named("QTRV_Dll_ExtendParameterIndex").size(), 1u);
    EXPECT_EQ(lib.Log().Named("QTRV_Dll_ExtendParameterIndex")[0].ToString(),
              "QTRV_Dll_ExtendParameterIndex(\"C:\\Modul_STM32\\liste.txt@\", 1) = 0");
}

TEST(CallLogTest, KeepsTheMostRecentCallsOnly) {
    QtrvStandIn lib(nullptr);
    std::int32_t count = 0;
    // Five calls more than the log holds, then DeInit as one further. A size still at kCapacity
    // with DeInit last shows that older entries make room for new ones.
    for (std::size_t i = 0; i < platform::vendor::CallLog::kCapacity + 5; ++i)
        lib.QTRV_Dll_ConvGetByteCount(count);
    lib.QTRV_Dll_DeInit();
    EXPECT_EQ(lib.Log().Calls().size(), platform::vendor::CallLog::kCapacity);
    EXPECT_EQ(lib.Log().Calls().back().name, "QTRV_Dll_DeInit");
}

TEST(CallLogTest, RecordingOffKeepsNothingButTheResults) {
    QtrvStandIn lib(nullptr);
    lib.Log().SetRecording(false);
    std::array<std::uint8_t, 4> revision{9, 9, 9, 9};
    EXPECT_EQ(lib.QTRV_Dll_ConvGetSWRevision(3, revision), 0);
    EXPECT_EQ(revision, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(lib.Log().Calls().empty());
    // Calls made while recording was off are not added afterwards, so DeInit is the only entry.
    lib.Log().SetRecording(true);
    lib.QTRV_Dll_DeInit();
    EXPECT_EQ(lib.Log().Calls().size(), 1u);
}

TEST(SerialRouteTest, TheRealProgramsLibraryOpensTheNamedComPort) {
    TempFolder home;
    PtyPair pty;
    // Puts the pty behind COM5 under home, the folder the library's HostEnv is given. home is
    // declared first, so its folder is removed only after the pty object is gone.
    pty.LinkAsComPort(home.path(), 5);
    DlnexStandIn lib(platform::vendor::SerialEndpointFactory(platform::HostEnv(home.path())));

    EXPECT_NE(lib.DLNEX_DllInit(ComPortName(6)), 0);  // nothing behind COM6
    ASSERT_EQ(lib.DLNEX_DllInit(ComPortName(5)), 0);

    const Bytes request = {0xAA, 0x01, 0xE6, 0x18};
    ASSERT_EQ(lib.DLNEX_ConvWriteData(3, request), 0);
    EXPECT_EQ(pty.Read(4), request);

    const Bytes answer = {0xAA, 0x02, 0xE6, 0x33, 0xE3};
    pty.Write(answer);
    std::int32_t count = 0;
    // This library was given no loop, so the test polls the count until all five bytes are in.
    ASSERT_TRUE(
        PtyPair::WaitFor(-1, [&] { return lib.DLNEX_ConvGetByteCount(count) == 0 && count == 5; }));
    Bytes got;
    std::uint8_t byte = 0;
    while (lib.DLNEX_ConvReadData(byte) == 0) got.push_back(byte);
    EXPECT_EQ(got, answer);

    // Given the loop, the port's descriptor is watched for the answer.
    platform::RealClock clock;
    ui::Loop loop{clock};
    DlnexStandIn watched(
        platform::vendor::SerialEndpointFactory(platform::HostEnv(home.path()), &loop));
    // lib still holds COM5, so it is closed before watched opens the same port.
    lib.DLNEX_DllDeInit();
    ASSERT_EQ(watched.DLNEX_DllInit(ComPortName(5)), 0);
    bool told = false;
    ASSERT_TRUE(watched.NotifyOnInput([&] { told = true; }));
    pty.Write(answer);
    // The loop's own wait ends at the latest with this item, should the watch be missing.
    bool waitedLong = false;
    loop.After(1000, [&] { waitedLong = true; });
    while (!told && !waitedLong) loop.DoEvents();
    EXPECT_TRUE(told);
    EXPECT_EQ(watched.DLNEX_ConvGetByteCount(count), 0);
    EXPECT_EQ(count, 5);
    watched.DLNEX_DllDeInit();

    // De-initialising frees the port for the serial route again.
    lib.DLNEX_DllDeInit();
    platform::SerialPort port{platform::HostEnv(home.path())};
    ASSERT_EQ(port.SetCommPort(5), 0);
    EXPECT_EQ(port.SetPortOpen(true), 0);
}

// The far end of the library's port goes away (an adapter pulled): the watch tells of it as of
// an arrival, the entry points find no byte, and the library says that its port is lost, once the
// bytes that had come are read.
TEST(SerialRouteTest, ALostPortIsToldAndReportedOnceItsBytesAreRead) {
    TempFolder home;
    PtyPair pty;
    pty.LinkAsComPort(home.path(), 5);
    platform::RealClock clock;
    ui::Loop loop{clock};
    QtrvStandIn lib(platform::vendor::SerialEndpointFactory(platform::HostEnv(home.path()), &loop));
    ASSERT_EQ(lib.QTRV_Dll_Init(3, ComPortName(5)), 0);
    bool told = false;
    ASSERT_TRUE(lib.NotifyOnInput([&] { told = true; }));

    // The answer's first byte comes, then the line goes.
    pty.Write({0xAA});
    std::int32_t count = 0;
    ASSERT_TRUE(PtyPair::WaitFor(
        -1, [&] { return lib.QTRV_Dll_ConvGetByteCount(count) == 0 && count == 1; }));
    // The wait above counted the byte without reading it. That unread byte is what keeps PortLost
    // false after the hang-up.
    pty.CloseMaster();
    EXPECT_FALSE(lib.PortLost()) << "a byte that came is still there to read";
    std::uint8_t byte = 0;
    EXPECT_EQ(lib.QTRV_Dll_ConvReadData(byte), 0);
    EXPECT_EQ(byte, 0xAA);
    // The input is now empty and the far end gone, so this read fails and the loss is reported
    // from here on.
    EXPECT_NE(lib.QTRV_Dll_ConvReadData(byte), 0);
    EXPECT_TRUE(lib.PortLost());
    EXPECT_FALSE(lib.NotifyOnInput([] {})) << "nothing will come to tell of";

    // A new start begins without the loss.
    lib.QTRV_Dll_DeInit();
    EXPECT_FALSE(lib.PortLost());

    // A caller asleep on the notice is woken by the hang-up itself.
    PtyPair second;
    second.LinkAsComPort(home.path(), 6);
    ASSERT_EQ(lib.QTRV_Dll_Init(3, ComPortName(6)), 0);
    told = false;
    ASSERT_TRUE(lib.NotifyOnInput([&] { told = true; }));
    second.CloseMaster();
    bool waitedLong = false;
    loop.After(1000, [&] { waitedLong = true; });
    while (!told && !waitedLong) loop.DoEvents();
    EXPECT_TRUE(told);
    // No byte came on this port, so nothing has to be read first: the count call fails and the
    // loss is reported straight away.
    EXPECT_NE(lib.QTRV_Dll_ConvGetByteCount(count), 0);
    EXPECT_TRUE(lib.PortLost());
    lib.QTRV_Dll_DeInit();
}

// A loop that runs callbacks but cannot watch a descriptor (its WatchReadable gives 0).
class BlindScheduler final : public platform::Scheduler {
public:
    const platform::Clock& clock() const override { return clock_; }
    // Drops the function and returns only a fresh id, counting from 1; the test needs nothing
    // scheduled here to run.
    platform::CallbackId At(std::int64_t, std::function<void()>) override { return ++ids_; }
    void Post(std::function<void()>) override {}
    void Cancel(platform::CallbackId) override {}

private:
    platform::RealClock clock_;
    platform::CallbackId ids_ = 0;
};

TEST(SerialRouteTest, WithoutAWatchOfThePortTheLibraryPromisesNothing) {
    TempFolder home;
    PtyPair pty;
    pty.LinkAsComPort(home.path(), 5);
    // Declared before lib, whose factory holds its address, so that it is destroyed after lib.
    BlindScheduler blind;
    QtrvStandIn lib(
        platform::vendor::SerialEndpointFactory(platform::HostEnv(home.path()), &blind));
    // Opening works without a watch; only the notice is refused.
    ASSERT_EQ(lib.QTRV_Dll_Init(3, ComPortName(5)), 0);
    // A promise here would leave the engine asleep with nobody to wake it.
    EXPECT_FALSE(lib.NotifyOnInput([] {}));
    lib.QTRV_Dll_DeInit();
}

}  // namespace
