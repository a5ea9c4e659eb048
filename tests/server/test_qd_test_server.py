"""Tests of the request API test server, run as a child process over HTTPS."""

import base64
import http.client
import json
import os
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request
from pathlib import Path

SERVER = Path(__file__).resolve().parent / "qd_test_server.py"
TRANSPORT_ERRORS = (urllib.error.URLError, ConnectionError, http.client.HTTPException,
                    ssl.SSLError, socket.timeout)


class ServerProcess:
    """The server as a child process; its first line of output names its address."""

    def __init__(self, cert_dir, *args):
        self.proc = subprocess.Popen([sys.executable, str(SERVER), "--certs", cert_dir, *args],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
        line = self.proc.stdout.readline().decode()
        if not line.startswith("READY https://127.0.0.1:"):
            self.proc.kill()
            raise RuntimeError("server did not start: " + line + self.proc.stderr.read().decode())
        self.api = line.split()[1]
        self.root = self.api.split("/zorezaviduzov/")[0]

    def stop(self, how="stdin"):
        """Ends the server by closing its standard input (as communicate does)
        or by SIGTERM; gives its exit code and the rest of its output."""
        if how == "sigterm":
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait(timeout=20)
        out, err = self.proc.communicate(timeout=20)
        return self.proc.returncode, out.decode(), err.decode()


def trusting(ca_file):
    context = ssl.create_default_context(cafile=str(ca_file))
    context.verify_flags |= ssl.VERIFY_X509_STRICT
    return context


def scramble(payload, key):
    """The client's form of the "LevelFinished" field data."""
    text = json.dumps(payload).encode("utf-8")
    k = key.encode("utf-8")
    mixed = bytes(b ^ k[i % len(k)] for i, b in enumerate(text))
    return json.dumps({"ed": base64.b64encode(mixed).decode("ascii")})


def won(level, stars, points, area="area1"):
    return {"country_id": area, "level_id": level, "stars[]": stars, "points": points,
            "tip": 12, "mobile": True}


class ServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.certs = os.path.join(cls.tmp.name, "certs")
        cls.server = ServerProcess(cls.certs)
        cls.context = trusting(Path(cls.certs) / "ca.pem")

    @classmethod
    def tearDownClass(cls):
        code, out, err = cls.server.stop()
        cls.tmp.cleanup()
        if (code, out, err) != (0, "", ""):  # nothing failed inside the server
            raise AssertionError(f"server ended with {code}: {out!r} {err!r}")

    def setUp(self):
        self.control(cmd="reset")
        self.session = {"api_token": "", "session_id": ""}

    # ---- client side

    def raw(self, url, body=None, timeout=10, context=None):
        with urllib.request.urlopen(urllib.request.Request(url, data=body),
                                    context=context or self.context, timeout=timeout) as reply:
            return reply.read()

    def call(self, name, fields=(), c=True, timeout=10):
        """Sends a request as the client does: session fields first, lists
        given as (name + "[]", value) pairs."""
        query = name + ("&_c=1" if c else "")
        body = urllib.parse.urlencode(list(self.session.items()) + list(fields)).encode()
        return json.loads(self.raw(self.server.api + query, body, timeout))

    def init(self):
        reply = self.call("Init", [("fb_id", "4242"), ("fb_name", "Tess"), ("mobile", "true")])
        self.assertEqual(reply["ex"], 0)
        self.session = {"api_token": reply["res"]["api_token"],
                        "session_id": reply["res"]["x_sid"]}
        self.key = reply["res"]["encKey"]
        return reply["res"]

    def finish(self, payload, key=None):
        return self.call("LevelFinished", [("data", scramble(payload, key or self.key))], c=False)

    def control(self, **command):
        return json.loads(self.raw(self.server.root + "/_control", json.dumps(command).encode()))

    def get(self, path):
        return json.loads(self.raw(self.server.root + path))

    def player(self):
        return self.get("/_state")["player"]

    # ---- session

    def test_init_opens_a_session_with_the_whole_init_data(self):
        self.control(cmd="set_clock", time=1712345678.9)
        res = self.init()
        for key in ("api_token", "x_sid", "encKey", "hC", "x_countries", "lUL",
                    "x_area_progress", "x_notifications", "sL", "x_boosters", "x_settings",
                    "x_events", "x_shop_items", "x_inventory", "dRDC", "e", "sC", "tTNR", "uEU"):
            self.assertIn(key, res)
        self.assertEqual(res["x_time"], 1712345678)
        self.assertGreater(res["hC"], 0)  # a zero balance fails the client's session re-opening
        level = res["x_countries"]["area1"]["level_1"]
        self.assertEqual(level["x_no"], 1)
        self.assertEqual(len([o for o in level["levelData"]["objectives"] if o]), 3)
        self.assertTrue(all({"k", "v"} <= set(s) for s in res["x_settings"]))
        self.assertEqual(res["x_area_progress"][0]["areaID"], "area1")
        self.assertEqual(res["x_notifications"][0]["_id"]["$id"], "notification-1")
        self.assertNotIn("x_friends", res)

        entry = self.get("/_log")[0]
        self.assertEqual((entry["name"], entry["query"], entry["c"]), ("Init", "Init&_c=1", True))
        self.assertEqual(entry["form"]["fb_name"], "Tess")
        self.assertEqual(entry["content_type"], "application/x-www-form-urlencoded")

        # Each Init opens a new session; the seeded tokens repeat after a reset.
        second = self.init()
        self.assertNotEqual(second["api_token"], res["api_token"])
        self.assertNotEqual(second["encKey"], res["encKey"])
        self.control(cmd="reset")
        self.assertEqual(self.init()["encKey"], res["encKey"])

    def test_ping_renews_the_session_id_and_merge_applies_offline_progress(self):
        self.init()
        self.finish(won("level_1", [1, 1, 0], 1200))
        sid = self.call("Ping")["res"]["x_sid"]
        self.assertNotEqual(sid, self.session["session_id"])
        self.session["session_id"] = sid
        chest = self.player()["x_countries"]["area1"]["x_chests"][0]
        merge = [("lpm", json.dumps({"area1": {
                      "level_1": {"lID": "level_1", "sT": [1, 0, 0], "pT": 700, "ctr": 1},
                      "level_2": {"lID": "level_2", "sT": [1, 0, 1], "pT": 800, "ctr": 3},
                      "x_chests": [dict(chest, x_collected=True)]}})),
                 ("scm", "640"), ("hcm", "90"), ("ohcd", "20"), ("oscd", "-30"),
                 ("llm", json.dumps({"lL": None, "tZo": -60})),
                 ("lBlocking", json.dumps([{"areaID": "area2", "userID": 1, "locked": 1,
                                            "invitesAccepted": 0, "invitesAcceptedUIDs": [],
                                            "timeCreated": 1699990000}]))]

        bad = self.call("Merge", [(k, "{not json" if k == "llm" else v) for k, v in merge])
        self.assertEqual(bad["ex"], 2)
        self.assertEqual(self.player()["hC"], 100)

        reply = self.call("Merge", merge)
        self.assertEqual(reply["ex"], 0)
        self.assertEqual(reply["res"]["hC"], 120)
        payload = self.get("/_log")[-1]["payload"]
        self.assertEqual(payload["llm"], {"lL": None, "tZo": -60})
        self.assertEqual((payload["ohcd"], payload["oscd"]), (20, -30))
        area1 = self.player()["x_countries"]["area1"]
        # The server keeps the better of its own and the device's results.
        self.assertEqual(area1["level_1"]["x_progress"], {"pT": 1200, "sT": [1, 1, 0], "ctr": 1})
        self.assertEqual(area1["level_2"]["x_progress"], {"pT": 800, "sT": [1, 0, 1], "ctr": 3})
        self.assertTrue(area1["x_chests"][0]["x_collected"])
        gates = {g["areaID"]: g for g in self.player()["x_area_progress"]}
        self.assertEqual((gates["area2"]["locked"], gates["area2"]["timeCreated"]), (1, 1699990000))
        # Two stars that are not the leftmost two are not replaced by two others.
        self.finish(won("level_2", [1, 1, 0], 900))
        self.assertEqual(self.player()["x_countries"]["area1"]["level_2"]["x_progress"]["sT"],
                         [1, 0, 1])

    def test_required_session(self):
        self.control(cmd="require_session", on=True)
        self.init()
        self.assertEqual(self.call("GetNotificationsCount")["ex"], 0)
        self.session["api_token"] = "not-a-token"
        self.assertEqual(self.call("GetNotificationsCount")["ex"], 4)
        self.assertFalse(self.get("/_log")[-1]["session_ok"])

    # ---- levels

    def test_level_finished_payload_is_decoded_checked_and_applied(self):
        self.init()
        sent = won("level_1", [1, 1, 0], 1200)
        reply = self.finish(sent)
        self.assertEqual(reply["ex"], 0)
        self.assertEqual((reply["res"]["lUL"], reply["res"]["x_best_score"]), ("area1", True))
        entry = self.get("/_log")[-1]
        self.assertEqual((entry["query"], entry["c"]), ("LevelFinished", False))
        self.assertEqual([f[0] for f in entry["fields"]], ["api_token", "session_id", "data"])
        self.assertEqual(entry["payload"], sent)

        # Fewer points and another pair of stars: the best result is kept.
        reply = self.finish(won("level_1", [1, 0, 1], 800))
        self.assertFalse(reply["res"]["x_best_score"])
        levels = self.call("GetCountryProgress", [("country_id", "area1")])["res"]["levels"]
        self.assertEqual(levels["level_1"]["x_progress"], {"pT": 1200, "sT": [1, 1, 0], "ctr": 2})

        # A star on the last level of an area opens the next one and its gate.
        self.assertEqual(self.finish(won("level_3", [1, 0, 0], 300))["res"]["lUL"], "area2")
        gate = self.call("GetAreaBlockProgress", [("uid", "-1"), ("areaID", "area2"),
                                                  ("timestamp", "-1")])["res"]
        self.assertEqual((gate["locked"], gate["timeCreated"]), (1, 1700000000))

    def test_bad_level_finished_payloads_are_refused(self):
        good = won("level_1", [1, 1, 1], 900)
        self.assertEqual(self.finish(good, key="no-session-yet")["ex"], 3)
        self.init()
        cases = [
            ("no data field", []),
            ("data not JSON", [("data", "ed=abc")]),
            ("ed not Base64", [("data", json.dumps({"ed": "***"}))]),
            ("wrong key", [("data", scramble(good, "another-key-0000"))]),
            ("not an object", [("data", scramble([good], self.key))]),
            ("stars without []", [("data", scramble(
                {k.rstrip("[]"): v for k, v in good.items()}, self.key))]),
            ("no level_id", [("data", scramble(
                {k: v for k, v in good.items() if k != "level_id"}, self.key))]),
            ("unknown level", [("data", scramble(dict(good, level_id="level_99"), self.key))]),
            ("two stars", [("data", scramble(dict(good, **{"stars[]": [1, 1]}), self.key))]),
            ("negative points", [("data", scramble(dict(good, points=-5), self.key))]),
        ]
        for label, fields in cases:
            with self.subTest(label):
                self.assertEqual(self.call("LevelFinished", fields, c=False)["ex"], 3)
                self.assertTrue(self.get("/_log")[-1]["error"])
        self.assertNotIn("x_progress", self.player()["x_countries"]["area1"]["level_1"])

    def test_start_level_takes_its_booster_list_as_repeated_fields(self):
        self.init()
        place = [("country_id", "area1"), ("level_id", "level_1")]
        reply = self.call("StartLevel", place + [("boosters[]", "booster-db-soft_booster_0"),
                                                 ("boosters[]", "booster-db-soft_booster_3")])
        self.assertEqual(reply["ex"], 0)
        self.assertIn("x_countries", reply["res"])
        self.assertEqual(self.get("/_log")[-1]["form"]["boosters[]"],
                         ["booster-db-soft_booster_0", "booster-db-soft_booster_3"])
        self.assertEqual(self.call("StartLevel", place)["ex"], 0)  # an empty list sends no field
        self.assertEqual(self.call("StartLevel", place + [("boosters[]", "soft_booster_0")])["ex"], 2)
        self.assertEqual(self.call("StartLevel", [("country_id", "area1"),
                                                  ("level_id", "level_9")])["ex"], 2)

    def test_leaderboards_rank_friends_and_the_player(self):
        self.init()
        self.finish(won("level_1", [1, 0, 0], 1200))
        reply = self.call("Leaderboards", [("country_id", "area1"), ("level_id", "level_1")])
        rows = [(r["x_na"], r["pT"], r["player"]) for r in reply["res"]]
        self.assertEqual(rows, [("Bob Tester", 2100, False), ("Tess", 1200, True),
                                ("Alice Tester", 900, False)])
        self.assertEqual(reply["res"][1]["x_ffbid"], "4242")
        self.assertEqual(reply["res"][0]["x_can_send"], [3])
        self.assertEqual(self.call("Leaderboards", [("country_id", "area1"),
                                                    ("level_id", "level_7")])["ex"], 2)

    # ---- economy

    def test_buy_spends_server_gold_or_refuses_with_the_balance(self):
        self.init()
        cases = [  # (type, id, ex, gold after)
            ("booster", "booster-db-booster_0", 0, 95),
            ("shop_item", "shop-db-soft_currency_pack_1", 0, 85),
            ("map_unblock", "area2", 0, 55),
            ("shop_item", "shop-db-hard_currency_pack_1", 2, 55),  # sold for real money
            ("booster", "booster_0", 2, 55),
            ("gift", "area2", 2, 55),
            ("shop_item", "shop-db-soft_currency_pack_2", 5, 55),  # costs 45
            ("map_unblock", "area3", 5, 55),  # costs 30
        ]
        for kind, item, ex, gold in cases:
            with self.subTest(kind=kind, item=item):
                if ex == 5:
                    self.control(cmd="patch", player={"hC": 25})
                    gold = 25
                reply = self.call("Buy", [("id", item), ("type", kind)])
                self.assertEqual(reply["ex"], ex)
                if ex:
                    self.assertEqual(reply["ad"], {"hC": gold})
                else:
                    self.assertEqual(reply["res"]["hC"], gold)
                self.assertEqual(self.player()["hC"], gold)
        gates = {g["areaID"]: g["locked"] for g in self.player()["x_area_progress"]}
        self.assertEqual(gates["area2"], 0)

    def test_order_accepts_each_configured_receipt_once(self):
        self.control(cmd="accept_receipt", vendor="android", receipt='{"orderId":"A-1"}',
                     signature="sig-1", hC=20)
        self.control(cmd="accept_receipt", vendor="ios", receipt="apple-receipt-1")
        self.init()
        android = json.dumps({"jsonData": '{"orderId":"A-1"}', "signature": "sig-1"})
        ios = base64.b64encode(b"apple-receipt-1").decode()
        cases = [  # (vendor, receipt, ex)
            ("android", json.dumps({"jsonData": '{"orderId":"A-1"}', "signature": "forged"}), 6),
            ("android", android, 0),
            ("android", android, 6),  # already used
            ("ios", ios, 0),
            ("ios", base64.b64encode(b"apple-receipt-2").decode(), 6),
            ("android", "not json", 6),
            ("store", ios, 2),
        ]
        for vendor, receipt, ex in cases:
            with self.subTest(vendor=vendor, receipt=receipt):
                reply = self.call("Order", [("vendor", vendor), ("receipt", receipt)])
                self.assertEqual(reply["ex"], ex)
        self.assertEqual(self.player()["hC"], 120)
        self.assertEqual(self.get("/_log")[4]["payload"]["receipt"], "apple-receipt-1")

    def test_collect_chest_and_area_gates(self):
        self.init()
        for _ in range(2):  # collecting twice credits once
            self.assertEqual(self.call("CollectChest", [("chest_id", "chest-area1-1")])["ex"], 0)
        self.assertEqual(self.player()["hC"], 105)
        self.assertTrue(self.player()["x_countries"]["area1"]["x_chests"][0]["x_collected"])
        self.assertEqual(self.call("CollectChest", [("chest_id", "area1_chest_1")])["ex"], 2)

        poll = lambda area, stamp: self.call("GetAreaBlockProgress", [  # noqa: E731
            ("uid", "-1"), ("areaID", area), ("timestamp", stamp)])
        self.assertEqual(poll("area4", "1699000000.5")["res"]["timeCreated"], 1699000000.5)
        gates = self.player()["x_area_progress"]
        gates[-1]["invitesAcceptedUIDs"] = ["f100002", "f100003"]
        self.control(cmd="patch", player={"x_area_progress": gates})
        self.assertEqual(poll("area4", "-1")["res"]["invitesAcceptedUIDs"], ["f100002", "f100003"])
        self.assertEqual(poll("area77", "-1")["ex"], 2)

    # ---- gifts and friends

    def test_notifications_and_friends(self):
        self.init()
        self.assertEqual(self.call("GetNotificationsCount")["res"], {"nR": 1})
        notes = self.call("GetNotifications")["res"]
        self.assertEqual([n["_id"]["$id"] for n in notes], ["notification-1"])
        reply = self.call("AffectNotifications", [("accept[]", "notification-1"),
                                                  ("accept_send[]", "unknown-id")])
        self.assertEqual(reply["res"], {"x_accepted": 1})
        self.assertEqual(self.call("GetNotificationsCount")["res"], {"nR": 0})

        friends = self.call("GetGiftFriends")["res"]
        self.assertEqual({f["fid"] for f in friends}, {"user-2", "user-3"})
        self.assertTrue(self.call("GetFBGiftFriends")["res"][0]["picture"]["data"]["url"])
        gift = [("type", "4"), ("item", "shop-db-energy_pack_1"), ("item_type", "3")]
        self.assertEqual(self.call("SendNotification", gift + [("dst_user", "user-2")])["ex"], 0)
        self.assertEqual(self.call("SendNotification", gift + [("dst_user", "100002")])["ex"], 2)

    def test_names_the_server_does_not_serve(self):
        self.init()
        for name in ("UseBooster", "SaveOrder", "SAVE_LEVEL_FINISHED", "TryEnergyRefill",
                     "NoSuchRequest"):
            with self.subTest(name):
                self.assertEqual(self.call(name)["ex"], 1)
        self.assertEqual(json.loads(self.raw(self.server.api + "_c=1", b""))["ex"], 1)
        self.assertIsNone(self.get("/_log")[-1]["name"])

    # ---- control

    def test_seed_and_patch_the_player(self):
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump({"hC": 7, "x_chests": [{"_id": {"$id": "c3"}, "oId": "area3_chest_1",
                                              "cID": "area3", "nST": 6, "r": []}]}, f)
        self.addCleanup(os.unlink, f.name)
        self.control(cmd="seed", path=f.name)
        res = self.init()
        self.assertEqual(res["hC"], 7)
        self.assertEqual([c["oId"] for c in res["x_countries"]["area3"]["x_chests"]],
                         ["area3_chest_1"])
        self.assertNotIn("x_chests", res)
        self.control(cmd="patch", player={"x_notifications": []})
        self.assertEqual(self.call("GetNotificationsCount")["res"]["nR"], 0)
        with self.assertRaises(urllib.error.HTTPError) as refused:
            self.control(cmd="seed", path=f.name + ".missing")
        self.assertEqual(refused.exception.code, 400)

    def test_scripted_reply_codes(self):
        self.control(cmd="fault", ex=218, count=2)
        self.control(cmd="fault", name="Buy", ex=207)
        self.control(cmd="fault", name="Buy", ex=221, apply=True)
        self.assertEqual([self.call("Init")["ex"] for _ in range(3)], [218, 218, 0])
        buy = [("id", "booster-db-booster_0"), ("type", "booster")]
        self.assertEqual(self.call("Buy", buy), {"ex": 207})
        self.assertEqual(self.player()["hC"], 100)  # refused without applying
        applied = self.call("Buy", buy)
        self.assertEqual((applied["ex"], applied["res"]["hC"]), (221, 95))
        log = self.get("/_log")
        self.assertEqual([e["ex"] for e in log], [218, 218, 0, 207, 221])
        self.assertEqual(log[0]["fault"]["ex"], 218)
        self.assertIsNone(log[2]["fault"])
        with self.assertRaises(urllib.error.HTTPError):
            self.control(cmd="fault", ex=218, count=0)

    def test_scripted_bodies_drops_and_delays(self):
        self.control(cmd="fault", body="garbage")
        self.control(cmd="fault", body="not_object")
        self.control(cmd="fault", raw="<html>maintenance</html>")
        bodies = [self.raw(self.server.api + "Init&_c=1", b"") for _ in range(3)]
        with self.assertRaises(ValueError):
            json.loads(bodies[0])
        self.assertIsInstance(json.loads(bodies[1]), list)
        self.assertEqual(bodies[2], b"<html>maintenance</html>")

        # Each API reply ends its connection, so a client's transport never
        # re-sends a dropped request over a reused one.
        with urllib.request.urlopen(self.server.api + "Init&_c=1", b"",
                                    context=self.context, timeout=10) as reply:
            self.assertEqual(reply.headers["Connection"], "close")
        self.control(cmd="fault", name="Ping", drop=True)
        with self.assertRaises(TRANSPORT_ERRORS):
            self.call("Ping")
        self.control(cmd="fault", name="Ping", delay=5)
        with self.assertRaises(TRANSPORT_ERRORS):
            self.call("Ping", timeout=0.5)
        self.assertEqual(self.call("Ping")["ex"], 0)  # the faults are used up
        log = self.get("/_log")
        self.assertEqual([(e["name"], e["ex"]) for e in log[4:]],
                         [("Ping", None), ("Ping", 0), ("Ping", 0)])
        self.assertTrue(log[4]["fault"]["drop"])


    def test_a_request_sent_again_under_its_id_is_applied_once(self):
        self.init()
        buy = [("id", "booster-db-booster_0"), ("type", "booster"), ("request_id", "r-1")]
        self.control(cmd="fault", name="Buy", drop=True)
        with self.assertRaises(TRANSPORT_ERRORS):
            self.call("Buy", buy)  # dropped before it was applied
        first = self.call("Buy", buy)
        self.assertEqual(first["res"]["hC"], 95)
        self.assertEqual(self.call("Buy", buy), first)  # answered again, not charged again
        self.assertEqual(self.player()["hC"], 95)
        other = self.call("Buy", [("id", "booster-db-booster_0"), ("type", "booster"), ("request_id", "r-2")])
        self.assertEqual(other["res"]["hC"], 90)
        self.control(cmd="fault", name="Buy", ex=5, ad={"hC": 90})
        self.assertEqual(self.call("Buy", buy[:2] + [("request_id", "r-3")])["ex"], 5)
        self.assertEqual(self.call("Buy", buy[:2] + [("request_id", "r-3")])["res"]["hC"], 85)

        # A request applied while its reply waits is answered once more, unapplied.
        self.control(cmd="fault", name="Buy", delay=5)
        late = buy[:2] + [("request_id", "r-4")]
        with self.assertRaises(TRANSPORT_ERRORS):
            self.call("Buy", late, timeout=0.5)
        self.assertEqual(self.call("Buy", late)["res"]["hC"], 80)
        log = [e for e in self.get("/_log") if e["name"] == "Buy"]
        self.assertEqual([(e["request_id"], e["applied"], e["duplicate"]) for e in log],
                         [("r-1", False, False), ("r-1", True, False), ("r-1", False, True),
                          ("r-2", True, False), ("r-3", False, False), ("r-3", True, False),
                          ("r-4", True, False), ("r-4", False, True)])

    def test_a_fault_with_seconds_holds_for_that_time_whatever_the_count(self):
        self.control(cmd="fault", name="Ping", drop=True, seconds=0.6)
        for _ in range(3):
            with self.assertRaises(TRANSPORT_ERRORS):
                self.call("Ping")
        time.sleep(0.7)
        self.assertEqual(self.call("Ping")["ex"], 0)
        with self.assertRaises(urllib.error.HTTPError):
            self.control(cmd="fault", drop=True, seconds=0)


class ProcessTest(unittest.TestCase):
    """Certificates, start-up flags and the end of the process."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.certs = os.path.join(cls.tmp.name, "certs")
        subprocess.run([sys.executable, str(SERVER), "--make-certs", cls.certs], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_a_certificate_from_an_untrusted_ca_is_refused(self):
        server = ServerProcess(self.certs, "--untrusted")
        try:
            url = server.api + "Init&_c=1"
            with self.assertRaises(urllib.error.URLError) as refused:
                urllib.request.urlopen(url, b"", context=trusting(Path(self.certs) / "ca.pem"),
                                       timeout=10)
            self.assertIsInstance(refused.exception.reason, ssl.SSLCertVerificationError)
            # The same server is fine for a client that trusts its CA.
            reply = urllib.request.urlopen(
                url, b"", context=trusting(Path(self.certs) / "untrusted-ca.pem"), timeout=10)
            self.assertEqual(json.loads(reply.read())["ex"], 0)
        finally:
            server.stop()

    def test_exits_cleanly_and_keeps_secrets_off_the_console(self):
        for how in ("stdin", "sigterm"):
            with self.subTest(how):
                server = ServerProcess(self.certs, "--fault", '{"name": "Init", "ex": 218}',
                                       "--seed", "7")
                context = trusting(Path(self.certs) / "ca.pem")
                send = lambda: json.loads(urllib.request.urlopen(  # noqa: E731
                    server.api + "Init&_c=1", b"fb_at=secret-access-token",
                    context=context, timeout=10).read())
                self.assertEqual(send()["ex"], 218)
                res = send()["res"]
                code, out, err = server.stop(how)
                self.assertEqual(code, 0)
                self.assertEqual(out, "")
                for secret in (res["api_token"], res["encKey"], "secret-access-token"):
                    self.assertNotIn(secret, err)


if __name__ == "__main__":
    unittest.main()
