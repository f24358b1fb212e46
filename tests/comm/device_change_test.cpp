/*
 * Checks how plugging or removing a USB device becomes a German text, from the event source
 * through modDeviceChange to the DevChangeInfo callback of the hooked clsDeviceChange. The fixture
 * joins these on a virtual loop and collects the texts and message boxes. Some tests patch a
 * record and have it evaluated directly, which raises the text at once; others send events through
 * the fake source, which arrive only when Zustellen runs the loop. A removal can be named only if
 * the device's arrival was seen before, since the model is remembered from there. The last tests
 * cover a failed registration, unhooking and a second window taking over.
 */
#include "comm/device_change.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/udev_usb_event.h"
#include "tests/support/case_names.h"
#include "tests/support/fake_usb_events.h"
#include "tests/support/virtual_loop.h"
#include "ui/app.h"
#include "ui/form.h"

namespace {

namespace broadcast = platform::device_broadcast;
using Texte = std::vector<std::string>;

const std::string kFtdi =
    "\\\\?\\USB#VID_0403&PID_6001#A1B2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

struct Meldung {
    std::string text;
    int knoepfe;
};

class DeviceChangeFixture : public VirtualLoop {
protected:
    // Message boxes are recorded and answered with OK at once, so no test waits for a person.
    // Requests of other kinds are left unanswered.
    DeviceChangeFixture() {
        app.SetRequestAnswerer([this](ui::Request& r) {
            if (r.Kind() != ui::RequestKind::MessageBox) return;
            meldungen.push_back({r.text, r.buttons});
            r.Answer(ui::msgbox::kOk);
        });
        objekt.DevChangeInfo = [this](const std::string& text) { texte.push_back(text); };
    }
    // Runs everything handed to the loop so far.
    void Zustellen() {
        // The empty task queues behind what was handed over earlier, and DoEvents then works the
        // queue off.
        loop.Post([] {});
        loop.DoEvents();
    }

    // The order matters: each of these five objects is built from the loop or from members
    // declared above it, and is destroyed before them.
    ui::App app{loop};
    ui::Form fenster{app, "frmGeraete"};
    testsupport::FakeUsbEvents quelle{loop};
    comm::modDeviceChange modul{app, quelle};
    comm::clsDeviceChange objekt{modul};
    Texte texte;
    std::vector<Meldung> meldungen;
};

// --- evaluation ---

// A record as the system hands it over: `typ` and `groesse` (0: the record's own) replace the
// header's fields.
struct AuswertungsFall {
    std::string was;
    std::uint32_t ereignis;
    std::uint32_t typ;
    std::string name;
    std::uint32_t groesse;
    std::map<std::string, std::string> bekannt;  // devices plugged before, by name: model
    Texte erwartet;
    // True passes a null pointer instead of the record, which must raise no text.
    bool ohneRecord = false;
};

void PrintTo(const AuswertungsFall& f, std::ostream* os) { *os << f.was; }

// Replaces the four characters of the serial, positions 26 to 29, by 120 times S. Positions 128
// and 129 then lie inside the run of S, so a cut there falls within the serial.
const std::string kLang = kFtdi.substr(0, 26) + std::string(120, 'S') + kFtdi.substr(30);

// The last two rows plug in three devices whose names are prefixes of each other, so the model in
// the text tells how many bytes were read. In the last one the size 28 + 29 = 57 leaves 29 bytes
// for the name after the 28 bytes of header, hence "29" and not "28" or "whole".
const AuswertungsFall kAuswertungsFaelle[] = {
    {"arrival of a known device",
     broadcast::kArrival,
     5,
     kFtdi,
     0,
     {{kFtdi, "FT232R_USB_UART"}},
     {"Gerät wurde gesteckt: FT232R_USB_UART"}},
    {"removal of a known device",
     broadcast::kRemoval,
     5,
     kFtdi,
     0,
     {{kFtdi, "FT232R_USB_UART"}},
     {"Gerät wurde entfernt: FT232R_USB_UART"}},
    {"arrival of an unknown device",
     broadcast::kArrival,
     5,
     kFtdi,
     0,
     {},
     {"unbekanntes Gerät gesteckt!"}},
    {"removal of a device without friendly name",
     broadcast::kRemoval,
     5,
     kFtdi,
     0,
     {{kFtdi, ""}},
     {"unbekanntes Gerät entfernt!"}},
    {"query to remove", 0x8001, 5, kFtdi, 0, {{kFtdi, "FT232R_USB_UART"}}, {}},
    {"removal pending", 0x8003, 5, kFtdi, 0, {{kFtdi, "FT232R_USB_UART"}}, {}},
    {"arrival of a volume", broadcast::kArrival, 2, kFtdi, 0, {{kFtdi, "FT232R_USB_UART"}}, {}},
    {"no record", broadcast::kArrival, 5, kFtdi, 0, {{kFtdi, "FT232R_USB_UART"}}, {}, true},
    {"name longer than 129 bytes read as its first 129",
     broadcast::kArrival,
     5,
     kLang,
     0,
     {{kLang.substr(0, 128), "128"}, {kLang.substr(0, 129), "129"}, {kLang, "whole"}},
     {"Gerät wurde gesteckt: 129"}},
    {"name read no further than the record's size",
     broadcast::kArrival,
     5,
     kFtdi,
     28 + 29,
     {{kFtdi.substr(0, 28), "28"}, {kFtdi.substr(0, 29), "29"}, {kFtdi, "whole"}},
     {"Gerät wurde gesteckt: 29"}},
};

class DeviceChangeEvaluationTest : public ::testing::TestWithParam<AuswertungsFall>,
                                   protected DeviceChangeFixture {};

TEST_P(DeviceChangeEvaluationTest, RaisesTheTextOfAnArrivalOrRemovalOnly) {
    const AuswertungsFall& f = GetParam();
    objekt.Hook(fenster);
    for (const auto& [name, modell] : f.bekannt) quelle.Send(broadcast::kArrival, name, modell);
    Zustellen();
    // Drops the texts raised by plugging in the known devices, so that only the evaluation below
    // counts.
    texte.clear();

    std::vector<std::uint8_t> record = platform::UsbInterfaceRecord(f.name);
    // The type sits at byte 4 of the header and the size at byte 0. Only the stated size shrinks,
    // not the buffer, so reading too far would find the name of another known device.
    std::memcpy(record.data() + 4, &f.typ, 4);
    if (f.groesse != 0) std::memcpy(record.data(), &f.groesse, 4);
    modul.DeviceChangeAuswerten(f.ereignis, f.ohneRecord ? nullptr : record.data());

    EXPECT_EQ(texte, f.erwartet);
}

INSTANTIATE_TEST_SUITE_P(Records, DeviceChangeEvaluationTest,
                         ::testing::ValuesIn(kAuswertungsFaelle), testsupport::FallName());

TEST(DeviceChangePathTest, RegistryPathOfADeviceName) {
    const std::pair<std::string, std::string> faelle[] = {
        {kFtdi,
         "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_0403&PID_6001\\A1B2\\"
         "FriendlyName"},
        // a serial holding the separator: both halves become keys
        {"\\\\?\\USB#VID_0403&PID_6001#AB#12#{a5dcbf10-6530-11d2-901f-00c04fb951ed}",
         "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_0403&PID_6001\\AB\\12\\"
         "FriendlyName"},
        // cut before the class: nothing to cut
        {"\\\\?\\USB#VID_0403&PID_6001#A1B2",
         "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_0403&PID_6001\\A1B2\\"
         "FriendlyName"},
        {"{a5dcbf10-6530-11d2-901f-00c04fb951ed}", "\\FriendlyName"},
        {"", "\\FriendlyName"},
    };
    for (const auto& [name, pfad] : faelle) {
        SCOPED_TRACE(name);
        EXPECT_EQ(comm::RegistryPfadAusName(name), pfad);
    }
}

// --- udev events through the hooked object ---

struct UdevFall {
    std::string was;
    platform::UdevProperties eigenschaften;  // without ACTION
};

void PrintTo(const UdevFall& f, std::ostream* os) { *os << f.was; }

platform::UdevProperties Adapter(const std::string& serial) {
    platform::UdevProperties p{{"SUBSYSTEM", "usb"},
                               {"DEVTYPE", "usb_device"},
                               {"DEVPATH", "/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1.4"},
                               {"ID_VENDOR_ID", "0403"},
                               {"ID_MODEL_ID", "6001"},
                               {"ID_MODEL", "FT232R_USB_UART"}};
    // An empty serial leaves the property out altogether, as for an adapter that reports none.
    if (!serial.empty()) p["ID_SERIAL_SHORT"] = serial;
    return p;
}

class DeviceChangeUdevTest : public ::testing::TestWithParam<UdevFall>,
                             protected DeviceChangeFixture {
protected:
    void Senden(const std::string& aktion) {
        // Works on a copy because the parameter is const and the action changes with each call.
        platform::UdevProperties p = GetParam().eigenschaften;
        p["ACTION"] = aktion;
        quelle.Send(*platform::UsbDeviceEventOf(p));
    }
};

// Each event here carries the same ID_MODEL, yet the third text says unknown: the name comes from
// what was remembered at the arrival, not from the removal itself.
TEST_P(DeviceChangeUdevTest, PlugAndUnplugNameTheDeviceByItsModel) {
    objekt.Hook(fenster);

    Senden("add");
    Senden("remove");
    Senden("remove");  // a second removal: the name went with the first
    Zustellen();

    EXPECT_EQ(texte,
              (Texte{"Gerät wurde gesteckt: FT232R_USB_UART",
                     "Gerät wurde entfernt: FT232R_USB_UART", "unbekanntes Gerät entfernt!"}));
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceChangeUdevTest,
                         ::testing::Values(UdevFall{"serial", Adapter("A1B2")},
                                           UdevFall{"serial holding a hash", Adapter("AB#12")},
                                           UdevFall{"no serial", Adapter("")}),
                         testsupport::FallName());

// --- hooking ---

class DeviceChangeHookTest : public ::testing::Test, protected DeviceChangeFixture {};

TEST_F(DeviceChangeHookTest, AFailedRegistrationIsReportedAndHookingGoesOn) {
    // Must be set before Hook, which does the registration.
    quelle.openSucceeds = false;

    objekt.Hook(fenster);

    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].text, "Das registrieren der Geräteschnittstelle ist fehlgeschlagen.");
    EXPECT_EQ(meldungen[0].knoepfe, ui::msgbox::kOkOnly | ui::msgbox::kInformation);
    EXPECT_TRUE(modul.Eingehaengt());

    objekt.Unhook(fenster);
    EXPECT_FALSE(modul.Eingehaengt());
    EXPECT_EQ(quelle.closes, 0);  // nothing was registered, so nothing is unregistered
}

TEST_F(DeviceChangeHookTest, ASuccessfulRegistrationShowsNothing) {
    objekt.Hook(fenster);

    EXPECT_TRUE(meldungen.empty());
    EXPECT_TRUE(quelle.Running());
}

TEST_F(DeviceChangeHookTest, UnhookStopsDeliveryOfEventsHandedBeforeAndAfter) {
    objekt.Hook(fenster);
    // Handed over while hooked but not yet delivered, as the loop has not run. Unhook must hold
    // back this event as well as the one sent after it.
    quelle.Send(broadcast::kArrival, kFtdi, "FT232R_USB_UART");

    objekt.Unhook(fenster);
    quelle.Send(broadcast::kRemoval, kFtdi, "FT232R_USB_UART");
    Zustellen();

    EXPECT_TRUE(texte.empty());
    EXPECT_FALSE(quelle.Running());
    EXPECT_FALSE(modul.Eingehaengt());
}

TEST_F(DeviceChangeHookTest, HookingASecondWindowUnhooksTheFirst) {
    ui::Form zweitesFenster{app, "frmZweites"};
    comm::clsDeviceChange zweitesObjekt{modul};
    Texte zweiteTexte;
    zweitesObjekt.DevChangeInfo = [&](const std::string& text) { zweiteTexte.push_back(text); };
    objekt.Hook(fenster);

    // Both objects share one module, which serves one window at a time. This call closes the first
    // registration and opens its own, hence two opens and one close at the end.
    zweitesObjekt.Hook(zweitesFenster);
    objekt.Unhook(fenster);  // no longer hooked: changes nothing
    quelle.Send(broadcast::kArrival, kFtdi, "FT232R_USB_UART");
    Zustellen();

    EXPECT_TRUE(texte.empty());
    EXPECT_EQ(zweiteTexte, (Texte{"Gerät wurde gesteckt: FT232R_USB_UART"}));
    EXPECT_EQ(quelle.opens, 2);
    EXPECT_EQ(quelle.closes, 1);
}

}  // namespace
