#!/usr/bin/env python3
"""Test server of the game's request API, for integration tests on loopback.

Serves HTTPS on 127.0.0.1 and answers the named requests of the game client
from one in-memory player. Faults (error codes, unreadable bodies, delays,
dropped connections) are scripted through POST /_control or command-line
flags; GET /_log lists every request received. docs/TEST_SERVER.md describes
the whole interface.

Standard library only, plus the `openssl` command for the test certificates.
"""

import argparse
import base64
import copy
import fcntl
import json
import os
import random
import signal
import socket
import ssl
import string
import subprocess
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

API_PATH = "/zorezaviduzov/0.1.1/api/"

# Reply codes of this server. None of them is one the client treats specially
# (81, 84, 102, 207, 215, 218, 221); tests script those through faults.
EX_OK = 0
EX_UNKNOWN_REQUEST = 1
EX_BAD_PARAMS = 2
EX_BAD_PAYLOAD = 3
EX_NO_SESSION = 4
EX_NOT_ENOUGH_GOLD = 5
EX_RECEIPT_REFUSED = 6
EX_SERVER_FAULT = 9  # a fault of this server or of the player data it was given

DEFAULT_CLOCK = 1700000000
MAX_BODY = 16 * 1024 * 1024
HANDSHAKE_TIMEOUT = 10
IDLE_TIMEOUT = 60

GARBAGE_BODY = b'{"ex": 0, "res": {"unterminated'
NOT_OBJECT_BODY = b'[0, "not an object"]'

# Keys of the player record that the server keeps for itself and never sends
# in the Init data.
SERVER_ONLY_KEYS = ("uid", "fb_id", "fb_name", "x_friends", "x_fb_friends")


# --------------------------------------------------------------------------
# Certificates


_OPENSSL_CONFIG = """\
[req]
distinguished_name = dn
[dn]
[ca_ext]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server_ext]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
"""

# File-name prefix and CA name of the two certificate sets: the CA that
# clients are configured to trust, and one that no client trusts.
CERT_SETS = {"trusted": ("", "quarryDeal test CA"),
             "untrusted": ("untrusted-", "quarryDeal untrusted test CA")}


def cert_paths(directory, which="trusted"):
    """Paths of one certificate set: ca (to trust), cert and key (to serve)."""
    prefix = CERT_SETS[which][0]
    d = Path(directory)
    return {"ca": d / f"{prefix}ca.pem", "ca_key": d / f"{prefix}ca.key",
            "cert": d / f"{prefix}server.pem", "key": d / f"{prefix}server.key"}


def _openssl(*args):
    try:
        subprocess.run(["openssl", *args], check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    except FileNotFoundError:
        raise SystemExit("qd_test_server: the openssl command is not installed")
    except subprocess.CalledProcessError as err:
        raise SystemExit("qd_test_server: openssl failed: "
                         + err.stderr.decode("utf-8", "replace").strip())


def make_certs(directory):
    """Makes, in `directory`, a throw-away CA and a server certificate for
    127.0.0.1 and localhost signed by it, and a second such pair from another
    CA. Sets that already exist are kept, so several servers can share one
    directory; a lock file keeps concurrent callers apart."""
    d = Path(directory)
    d.mkdir(parents=True, exist_ok=True)
    with open(d / ".certs.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        config = d / "openssl.cnf"
        config.write_text(_OPENSSL_CONFIG)
        ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
        for serial, (which, (_, ca_name)) in enumerate(CERT_SETS.items(), start=1):
            p = cert_paths(d, which)
            if all(path.exists() for path in p.values()):
                continue
            csr = d / f"{which}-server.csr"
            _openssl("req", "-x509", "-config", str(config), "-extensions", "ca_ext", *ec,
                     "-keyout", str(p["ca_key"]), "-out", str(p["ca"]), "-days", "30",
                     "-subj", "/CN=" + ca_name, "-set_serial", str(serial))
            _openssl("req", "-new", "-config", str(config), *ec, "-keyout", str(p["key"]),
                     "-out", str(csr), "-subj", "/CN=127.0.0.1")
            _openssl("x509", "-req", "-in", str(csr), "-CA", str(p["ca"]),
                     "-CAkey", str(p["ca_key"]), "-set_serial", str(serial + 100),
                     "-days", "30", "-extfile", str(config), "-extensions", "server_ext",
                     "-out", str(p["cert"]))
            csr.unlink()
    return cert_paths(d)


# --------------------------------------------------------------------------
# The default player


AREA_COUNT = 9
LEVELS_PER_AREA = 3
FRIENDS = [("user-2", "Alice Tester", "100002"), ("user-3", "Bob Tester", "100003")]


def _level_record(number):
    # Four face-down cards at the back, three face-up cards over them, the
    # middle one a goal card.
    back = [{"x": 200 + 100 * i, "y": 200, "rotation": 0, "childIndex": i,
             "isFaceUp": False, "isObjective": False, "isSpecial": False,
             "specialType": "NONE", "specialIndex": 0} for i in range(4)]
    front = [{"x": 250 + 100 * i, "y": 260, "rotation": 10 * (i - 1), "childIndex": 4 + i,
              "isFaceUp": True, "isObjective": i == 1, "isSpecial": False,
              "specialType": "NONE", "specialIndex": 0} for i in range(3)]
    return {"x_no": number, "cardsDefinition": back + front,
            "levelData": {"jokerValue": 1, "levelTime": 0, "deckCards": 20,
                          "objectives": [1, 1, 500, 0],
                          "combo": {"first": [{"bonus": "coins", "value": 10, "addCard": False}],
                                    "second": [{"bonus": "jocker", "value": 1, "addCard": False}]}}}


def _chest(area, stars, rewards):
    return {"_id": {"$id": f"chest-{area}-1"}, "oId": f"{area}_chest_1", "cID": area,
            "nST": stars, "r": rewards, "x_unlocked": False, "x_collected": False}


def _booster(oid, kind, gold, silver, amount):
    return {"_id": {"$id": "booster-db-" + oid}, "oId": oid, "cTy": kind,
            "ty": int(oid.rsplit("_", 1)[1]), "hC": gold, "sC": silver, "c2b": amount}


def _shop_item(oid, kind, money=0, gold=0, silver=0, amount=1, best=False):
    return {"_id": {"$id": "shop-db-" + oid}, "oId": oid, "ty": kind, "rC": money,
            "hC": gold, "sC": silver, "c2b": amount, "beO": best}


SETTINGS = [
    ("BOARD_CARD_TAKEN_POINTS", 100), ("JOCKER_LEFT_POINTS", 500), ("DECK_LEFT_POINTS", 200),
    ("SOFT_BOOSTER_JOCKERS_AMOUNT", 1), ("OBJECTIVE_CARD_TAKEN_POINTS", 300),
    ("REMOVED_OBSTACLE", 150), ("COINS_PER_STAR", 10), ("SOFT_BOOSTER_TIME_ADD", 30),
    ("SOFT_BOOSTER_CARDS_ADD_AMOUNT", 5), ("SOFT_BOOSTER_POINTS_ADD", 1000),
    ("POINTS_PER_SECOND", 10), ("energy.max", 5), ("minigame.energy.lost", -1),
    ("energy.refill", 1), ("energy.refill.mins", 30), ("MAXCARDSINDECK", 30),
    ("MINCARDSINDECK", 10), ("LEVELSDIFFICULTYCURVE", "0,1,2,3"), ("FAILPROB", "0,0,0.1"),
    ("AREA_UNLOCK_DELAY", 86400), ("DO_AREA_BLOCKING", 1), ("AREA_UNLOCK_COST", 30),
    ("daily_raffle.last_day", 3), ("daily_raffle.next_points", 50),
]


def default_player():
    """The player a fresh server holds: nine areas of three levels, no
    progress, the booster and shop catalogue, two friends and one gift."""
    countries = {}
    for a in range(1, AREA_COUNT + 1):
        area = {"x_order": a - 1, "x_deckdiv": round(1.0 + 0.1 * (a - 1), 2),
                "x_difficulty": a - 1, "x_chests": []}
        for n in range(1, LEVELS_PER_AREA + 1):
            area[f"level_{n}"] = _level_record(n)
        countries[f"area{a}"] = area
    countries["area1"]["x_chests"].append(_chest(
        "area1", 3, [{"ty": 1, "v": "booster_1"}, {"ty": 2, "v": 50}, {"ty": 3, "v": 5}]))
    countries["area2"]["x_chests"].append(_chest(
        "area2", 9, [{"ty": 1, "v": "booster_2"}, {"ty": 1, "v": "booster_2"}]))
    for fid, name, fbid in FRIENDS:
        level = "level_2" if fid == "user-2" else "level_1"
        countries["area1"][level]["x_friend"] = {"ffbid": fbid, "fna": name, "fid": fid}

    boosters = [_booster(f"booster_{n}", 2, gold, 0, 3) for n, gold in enumerate([5, 6, 7, 8, 10])]
    boosters += [_booster(f"soft_booster_{n}", 1, 0, 100 + 50 * n, 1) for n in range(3)]
    boosters.append(_booster("soft_booster_3", 1, 4, 0, 1))

    return {
        "uid": 1, "fb_id": "", "fb_name": "",
        "hC": 100, "sC": 500, "e": 5, "tTNR": 0, "uEU": 0, "x_is_new": False,
        "lUL": "area1", "sL": "en_EN", "dRDC": 0,
        "x_countries": countries,
        "x_area_progress": [{"areaID": "area1", "userID": None, "locked": 0,
                             "invitesAccepted": 0, "invitesAcceptedUIDs": []}],
        "x_notifications": [{"_id": {"$id": "notification-1"}, "fbid": "100002", "sU": "user-2",
                             "dU": "user-1", "ty": 4, "it": "shop-db-energy_pack_1", "itTy": 3,
                             "ex": DEFAULT_CLOCK + 7 * 86400, "na": "Alice Tester",
                             "x_action": 1}],
        "x_boosters": boosters,
        "x_inventory": [{"ty": 1, "id": "booster-db-booster_0", "c": 3},
                        {"ty": 1, "id": "booster-db-booster_3", "c": 1}],
        "x_settings": [{"k": k, "v": v} for k, v in SETTINGS],
        "x_events": [
            {"ty": 1, "d": 1, "r": [{"ty": 2, "v": 100}],
             "rR": [{"ty": 1, "v": "booster_0", "prob": 0.5}, {"ty": 3, "v": 2, "prob": 0.5}]},
            {"ty": 1, "d": 2, "r": [{"ty": 2, "v": 200}], "rR": []},
            {"ty": 1, "d": 3, "r": [{"ty": 3, "v": 5}], "rR": [{"ty": 4, "v": 1, "prob": 1}]},
            {"ty": 2, "cId": "area1", "mnLvl": 1, "mxLvl": 3,
             "lcr0": [{"ty": 2, "v": 30}], "lcr1": [{"ty": 2, "v": 10}]},
        ],
        "x_shop_items": [
            _shop_item("soft_currency_pack_1", 1, gold=10, amount=1000),
            _shop_item("soft_currency_pack_2", 1, gold=45, amount=5000, best=True),
            _shop_item("hard_currency_pack_1", 2, money=1.99, amount=20),
            _shop_item("hard_currency_pack_2", 2, money=4.99, amount=60, best=True),
            _shop_item("energy_pack_1", 3, gold=5, amount=1),
            _shop_item("unlimited_energy_2", 4, gold=20, amount=3600),
            _shop_item("jocker_pack_1", 5, gold=6, amount=1),
            _shop_item("cards_pack_1", 6, gold=6, amount=5),
        ],
        "x_friends": [{"fid": fid, "fna": name, "ffbid": fbid, "x_can_send": [3],
                       "levels": {"area1": {"level_1": 900 + 600 * i, "level_2": 1500}
                                  if i == 0 else {"level_1": 2100}}}
                      for i, (fid, name, fbid) in enumerate(FRIENDS)],
        "x_fb_friends": [{"id": fbid, "name": name,
                          "picture": {"data": {"url": f"https://pictures.invalid/{fbid}.png"}}}
                         for _, name, fbid in FRIENDS],
    }


def overlay_player(player, data):
    """Replaces the top-level keys of `player` by those of `data`. A top-level
    "x_chests" list (the seed configuration's form, each chest naming its area
    in "cID") is sorted into the areas instead of being kept."""
    if not isinstance(data, dict):
        raise ValueError("the player data must be a JSON object")
    data = copy.deepcopy(data)
    chests = data.pop("x_chests", None)
    player.update(data)
    if chests is None:
        return player
    if not isinstance(chests, list):
        raise ValueError("x_chests must be a list")
    for chest in chests:
        area = player.get("x_countries", {}).get(chest.get("cID")) if isinstance(chest, dict) else None
        if area is None:
            continue
        kept = area.setdefault("x_chests", [])
        if not any(c.get("oId") == chest.get("oId") for c in kept):
            kept.append(chest)
    return player


def load_player_file(path):
    with open(path, encoding="utf-8") as f:
        return overlay_player(default_player(), json.load(f))


# --------------------------------------------------------------------------
# Request decoding


class Refusal(Exception):
    """A request the server answers with a non-zero reply code."""

    def __init__(self, ex, message, ad=None):
        super().__init__(message)
        self.ex = ex
        self.message = message
        self.ad = ad


def parse_query(query):
    """The request name is the first part of the query that has no "="."""
    parts = query.split("&") if query else []
    name = None
    if parts and "=" not in parts[0]:
        name = urllib.parse.unquote(parts[0])
    return name, "_c=1" in parts[1:]


def parse_form(body):
    """Form fields in order, and the same folded into one object in which the
    repeated "name[]" fields of a list stay under "name[]" as a list."""
    fields = urllib.parse.parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True)
    form = {}
    for name, value in fields:
        if name.endswith("[]"):
            form.setdefault(name, []).append(value)
        else:
            form[name] = value
    return [list(f) for f in fields], form


def xor_bytes(data, key):
    return bytes(b ^ key[i % len(key)] for i, b in enumerate(data))


def unscramble(data_field, key):
    """Decodes the field data of "LevelFinished": JSON {"ed": Base64 text} whose
    bytes, XORed with the session key, are the UTF-8 JSON of an object."""
    if data_field is None:
        raise Refusal(EX_BAD_PAYLOAD, "no field data")
    try:
        outer = json.loads(data_field)
    except ValueError:
        raise Refusal(EX_BAD_PAYLOAD, "field data is not JSON")
    if not isinstance(outer, dict) or not isinstance(outer.get("ed"), str):
        raise Refusal(EX_BAD_PAYLOAD, 'field data holds no text under "ed"')
    try:
        scrambled = base64.b64decode(outer["ed"], validate=True)
    except ValueError:
        raise Refusal(EX_BAD_PAYLOAD, "ed is not Base64")
    if not key:
        raise Refusal(EX_BAD_PAYLOAD, "no session key: no Init has been answered")
    try:
        payload = json.loads(xor_bytes(scrambled, key.encode("utf-8")).decode("utf-8"))
    except ValueError:
        raise Refusal(EX_BAD_PAYLOAD, "payload is not UTF-8 JSON under the session key")
    if not isinstance(payload, dict):
        raise Refusal(EX_BAD_PAYLOAD, "payload is not a JSON object")
    return payload


def _whole_number(value):
    if isinstance(value, bool):
        return None
    if isinstance(value, int):
        return value
    if isinstance(value, float) and value.is_integer():
        return int(value)
    return None


def _int_field(form, name, default=None):
    text = form.get(name)
    if text is None:
        if default is None:
            raise Refusal(EX_BAD_PARAMS, f"missing {name}")
        return default
    try:
        number = float(text)
    except (TypeError, ValueError):
        raise Refusal(EX_BAD_PARAMS, f"{name} is not a number")
    if not number.is_integer():
        raise Refusal(EX_BAD_PARAMS, f"{name} is not a whole number")
    return int(number)


_MISSING = object()


def _json_field(form, name):
    """An object-valued field sent as JSON text: "name" holding the JSON of the
    whole value, or "name[]" fields each holding the JSON of one element."""
    try:
        if name in form:
            return json.loads(form[name])
        if name + "[]" in form:
            return [json.loads(v) for v in form[name + "[]"]]
    except ValueError:
        raise Refusal(EX_BAD_PARAMS, f"{name} is not JSON text")
    return _MISSING


def _gate_records(value):
    """A gate list sent by the device: a list of records naming their area."""
    if not isinstance(value, list) or not all(
            isinstance(g, dict) and isinstance(g.get("areaID"), str) for g in value):
        raise Refusal(EX_BAD_PARAMS, "lBlocking is not a list of gate records")
    return value


def _db_id(record):
    ident = record.get("_id") if isinstance(record, dict) else None
    return ident.get("$id") if isinstance(ident, dict) else None


def _star_count(stars):
    return sum(1 for s in stars if s) if isinstance(stars, list) else 0


def _raise_stars(stored, won):
    """The stored stars keep the best star count from the left."""
    stored = list(stored) if isinstance(stored, list) else []
    stored += [0] * (len(won) - len(stored))
    if _star_count(won) > _star_count(stored[:len(won)]):
        for i in range(_star_count(won)):
            stored[i] = 1
    return stored


# --------------------------------------------------------------------------
# Faults

FAULT_KEYS = {"name", "count", "seconds", "ex", "res", "ad", "apply", "body", "raw", "delay", "drop"}


def make_fault(given):
    """Checks a fault rule and fills in its defaults."""
    if not isinstance(given, dict):
        raise ValueError("a fault is a JSON object")
    unknown = set(given) - FAULT_KEYS
    if unknown:
        raise ValueError("unknown fault keys: " + ", ".join(sorted(unknown)))
    rule = dict(given)
    count = rule.setdefault("count", 1)
    if _whole_number(count) is None or count < 1:
        raise ValueError("count must be a whole number of at least 1")
    if "ex" in rule and _whole_number(rule["ex"]) is None:
        raise ValueError("ex must be a whole number")
    if rule.get("body") not in (None, "garbage", "not_object"):
        raise ValueError('body must be "garbage" or "not_object"')
    if "raw" in rule and not isinstance(rule["raw"], str):
        raise ValueError("raw must be a text")
    seconds = rule.get("seconds")
    if seconds is not None and (isinstance(seconds, bool) or not isinstance(seconds, (int, float))
                                or seconds <= 0):
        raise ValueError("seconds must be a number of seconds above 0")
    delay = rule.get("delay", 0)
    if isinstance(delay, bool) or not isinstance(delay, (int, float)) or delay < 0:
        raise ValueError("delay must be a number of seconds")
    replaces = any(k in rule for k in ("ex", "body", "raw")) or rule.get("drop")
    if not replaces and "delay" not in rule:
        raise ValueError("a fault needs one of ex, body, raw, drop or delay")
    rule.setdefault("apply", not replaces)
    rule["left"] = count
    start_window(rule)
    return rule


def start_window(rule):
    """A rule with "seconds" holds for that much wall time from now, whatever
    its count."""
    if rule.get("seconds") is not None:
        rule["until"] = time.monotonic() + rule["seconds"]


# --------------------------------------------------------------------------
# The game's side


class GameServer:
    """The in-memory player, the sessions, the faults and the request log.
    Every method that reads or changes them runs under `lock`."""

    def __init__(self, player, clock=DEFAULT_CLOCK, seed=1, faults=(), receipts=(),
                 require_session=False):
        self.lock = threading.Lock()
        self._start = {"player": copy.deepcopy(player), "clock": clock, "seed": seed,
                       "faults": [make_fault(f) for f in faults],
                       "receipts": [self._receipt(r) for r in receipts],
                       "require_session": require_session}
        self.reset()

    def reset(self):
        start = self._start
        self.player = copy.deepcopy(start["player"])
        self.clock = start["clock"]
        self.rng = random.Random(start["seed"])
        self.sessions = []
        self.faults = copy.deepcopy(start["faults"])
        for rule in self.faults:
            start_window(rule)
        # The reply of every request applied, by its request_id.
        self.applied = {}
        self.receipts = copy.deepcopy(start["receipts"])
        self.require_session = start["require_session"]
        self.log = []

    # ---- control

    @staticmethod
    def _receipt(given):
        if not isinstance(given, dict) or not isinstance(given.get("receipt"), str):
            raise ValueError('an accepted receipt is an object with a text "receipt"')
        if given.get("vendor") not in (None, "android", "ios"):
            raise ValueError('vendor must be "android" or "ios"')
        gold = given.get("hC", 0)
        if _whole_number(gold) is None:
            raise ValueError("hC must be a whole number")
        return {"receipt": given["receipt"], "vendor": given.get("vendor"),
                "signature": given.get("signature"), "hC": gold, "used": False}

    def control(self, command):
        """Runs one control command; returns the reply object."""
        if not isinstance(command, dict) or not isinstance(command.get("cmd"), str):
            raise ValueError('a control command is an object with a text "cmd"')
        cmd = command["cmd"]
        args = {k: v for k, v in command.items() if k != "cmd"}
        if cmd == "fault":
            self.faults.append(make_fault(args))
        elif cmd == "clear_faults":
            self.faults = []
        elif cmd == "reset":
            self.reset()
        elif cmd == "seed":
            if isinstance(args.get("path"), str):
                self.player = load_player_file(args["path"])
            elif "player" in args:
                self.player = overlay_player(default_player(), args["player"])
            else:
                raise ValueError('seed needs a text "path" or a "player"')
        elif cmd == "patch":
            overlay_player(self.player, args.get("player"))
        elif cmd == "set_clock":
            self.clock = self._seconds(args.get("time"))
        elif cmd == "advance_clock":
            self.clock += self._seconds(args.get("seconds"))
        elif cmd == "accept_receipt":
            self.receipts.append(self._receipt(args))
        elif cmd == "require_session":
            self.require_session = bool(args.get("on", True))
        elif cmd == "clear_log":
            self.log = []
        else:
            raise ValueError("unknown command " + cmd)
        return {"ok": True}

    @staticmethod
    def _seconds(value):
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise ValueError("a time is a number of seconds")
        return value

    def state(self):
        return {"player": self.player, "clock": self.clock, "sessions": len(self.sessions),
                "faults": [{k: v for k, v in f.items()} for f in self.faults],
                "require_session": self.require_session}

    # ---- requests

    def request(self, method, query, content_type, body):
        """Handles one request to the API address. Returns (reply body or None
        for a dropped connection, delay in seconds)."""
        name, with_c = parse_query(query)
        fields, form = parse_form(body)
        entry = {"seq": len(self.log), "time": self.clock, "method": method, "query": query,
                 "name": name, "c": with_c, "content_type": content_type, "fields": fields,
                 "form": form, "payload": None, "session_ok": False, "fault": None,
                 "ex": None, "error": None, "request_id": form.get("request_id"),
                 "applied": False, "duplicate": False}
        self.log.append(entry)
        rule = self._take_fault(name)
        envelope = self._answer(name, form, entry) if rule is None or rule["apply"] else None
        if rule is not None:
            entry["fault"] = {k: v for k, v in rule.items() if k != "left"}
            if rule.get("drop"):
                return None, rule.get("delay", 0)
            if "raw" in rule or "body" in rule:
                raw = rule.get("raw")
                return (raw.encode("utf-8") if raw is not None else
                        GARBAGE_BODY if rule["body"] == "garbage" else NOT_OBJECT_BODY,
                        rule.get("delay", 0))
            if "ex" in rule:
                scripted = {"ex": rule["ex"]}
                if envelope is not None and "res" in envelope:
                    scripted["res"] = envelope["res"]
                for key in ("res", "ad"):
                    if key in rule:
                        scripted[key] = rule[key]
                envelope = scripted
        entry["ex"] = envelope["ex"]
        delay = rule.get("delay", 0) if rule else 0
        return json.dumps(envelope, ensure_ascii=False).encode("utf-8"), delay

    def _take_fault(self, name):
        now = time.monotonic()
        self.faults = [r for r in self.faults if r.get("until") is None or r["until"] > now]
        for rule in self.faults:
            if rule.get("name") in (None, name):
                if rule.get("until") is not None:
                    return rule
                rule["left"] -= 1
                if rule["left"] == 0:
                    self.faults.remove(rule)
                return rule
        return None

    def _answer(self, name, form, entry):
        session = self._session(form.get("api_token"))
        entry["session_ok"] = session is not None
        request_id = form.get("request_id")
        if request_id and request_id in self.applied:
            # Sent again after its reply was lost: answered as the first time,
            # applied once.
            entry["duplicate"] = True
            return copy.deepcopy(self.applied[request_id])
        envelope = self._handle(name, form, session, entry)
        if envelope["ex"] == EX_OK:
            entry["applied"] = True
            if request_id:
                self.applied[request_id] = copy.deepcopy(envelope)
        return envelope

    def _handle(self, name, form, session, entry):
        try:
            handler = self.HANDLERS.get(name)
            if handler is None:
                raise Refusal(EX_UNKNOWN_REQUEST, f"unknown request name {name!r}")
            if self.require_session and name != "Init" and session is None:
                raise Refusal(EX_NO_SESSION, "api_token names no session")
            if session is None and self.sessions:
                session = self.sessions[-1]
            return {"ex": EX_OK, "res": handler(self, form, session, entry)}
        except Refusal as refusal:
            entry["error"] = refusal.message
            envelope = {"ex": refusal.ex}
            if refusal.ad is not None:
                envelope["ad"] = refusal.ad
            return envelope
        except Exception as err:  # reported in the log rather than as a dropped connection
            entry["error"] = f"server fault: {type(err).__name__}: {err}"
            return {"ex": EX_SERVER_FAULT}

    def _session(self, token):
        for session in self.sessions:
            if token and session["api_token"] == token:
                return session
        return None

    def _new_sid(self):
        return "".join(self.rng.choice(string.ascii_lowercase + string.digits) for _ in range(26))

    def _new_session(self):
        alnum = string.ascii_letters + string.digits
        session = {"api_token": "%032x" % self.rng.getrandbits(128), "x_sid": self._new_sid(),
                   "encKey": "".join(self.rng.choice(alnum) for _ in range(16))}
        self.sessions.append(session)
        return session

    # ---- player helpers

    def _areas_in_order(self):
        countries = self.player.get("x_countries", {})
        return sorted(countries, key=lambda a: _whole_number(countries[a].get("x_order")) or 0)

    def _level(self, country_id, level_id):
        area = self.player.get("x_countries", {}).get(country_id)
        if not isinstance(area, dict):
            raise Refusal(EX_BAD_PARAMS, f"unknown area {country_id!r}")
        level = area.get(level_id) if "level_" in str(level_id) else None
        if not isinstance(level, dict):
            raise Refusal(EX_BAD_PARAMS, f"unknown level {level_id!r} in {country_id}")
        return level

    def _setting(self, key, default=0):
        for pair in self.player.get("x_settings", []):
            if pair.get("k") == key:
                return pair.get("v")
        return default

    def _gate(self, area_id, created=None):
        """The server's gate record of an area, made when missing."""
        gates = self.player.setdefault("x_area_progress", [])
        for gate in gates:
            if gate.get("areaID") == area_id:
                return gate
        gate = {"areaID": area_id, "userID": self.player.get("uid"),
                "locked": 0 if area_id == "area1" else 1, "invitesAccepted": 0,
                "invitesAcceptedUIDs": [],
                "timeCreated": self.clock if created is None else created}
        gates.append(gate)
        return gate

    def _advance_last_unlocked(self):
        """The last unlocked area moves past every area whose last level holds
        a star; on arrival in a new area its gate record is made."""
        order = self._areas_in_order()
        countries = self.player["x_countries"]
        reached = order.index(self.player["lUL"]) if self.player.get("lUL") in order else 0
        for i, name in enumerate(order[:-1]):
            levels = [v for k, v in countries[name].items() if "level_" in k and isinstance(v, dict)]
            last = max(levels, key=lambda l: _whole_number(l.get("x_no")) or 0, default=None)
            if last and _star_count(last.get("x_progress", {}).get("sT")) > 0:
                reached = max(reached, i + 1)
        if order and order[reached] != self.player.get("lUL"):
            self.player["lUL"] = order[reached]
            self._gate(order[reached])

    def _state_res(self, **extra):
        res = {"hC": self.player.get("hC", 0),
               "x_countries": copy.deepcopy(self.player.get("x_countries", {}))}
        res.update(extra)
        return res

    def _merge_gates(self, records):
        for record in records:
            gate = self._gate(record["areaID"], record.get("timeCreated"))
            if record.get("locked") == 0:
                gate["locked"] = 0

    def _merge_snapshot(self, form, entry):
        """Applies the device's offline progress (the fields lpm, ohcd and
        lBlocking of "Init" and "Merge"): better level results, collected
        chests, gold bought offline and gate records. Records the decoded
        fields in the log entry."""
        decoded = {}
        for key in ("lpm", "llm", "lBlocking"):
            value = _json_field(form, key)
            if value is not _MISSING:
                decoded[key] = value
        for key in ("scm", "hcm", "ohcd", "oscd"):
            if key in form:
                decoded[key] = _int_field(form, key)
        entry["payload"] = decoded
        lpm = decoded.get("lpm", {})
        if not isinstance(lpm, dict) or not all(isinstance(a, dict) for a in lpm.values()):
            raise Refusal(EX_BAD_PARAMS, "lpm is not an object of areas")
        gates = _gate_records(decoded.get("lBlocking", []))

        countries = self.player.get("x_countries", {})
        for area_id, progress in lpm.items():
            area = countries.get(area_id)
            if not isinstance(area, dict):
                continue
            for key, local in progress.items():
                if key == "x_chests" and isinstance(local, list):
                    collected = {_db_id(c) for c in local}
                    for chest in area.get("x_chests", []):
                        if _db_id(chest) in collected:
                            chest["x_collected"] = True
                elif "level_" in key and isinstance(area.get(key), dict) and isinstance(local, dict):
                    self._merge_level(area[key], local)
        self.player["hC"] = self.player.get("hC", 0) + decoded.get("ohcd", 0)
        self._merge_gates(gates)
        self._advance_last_unlocked()

    @staticmethod
    def _merge_level(level, local):
        stars = local.get("sT") if isinstance(local.get("sT"), list) else [0, 0, 0]
        points = _whole_number(local.get("pT")) or 0
        plays = _whole_number(local.get("ctr")) or 0
        stored = level.get("x_progress")
        if stored is None:
            level["x_progress"] = {"pT": points, "sT": list(stars), "ctr": plays}
            return
        stored["pT"] = max(stored.get("pT", 0), points)
        stored["sT"] = _raise_stars(stored.get("sT"), stars)
        stored["ctr"] = max(stored.get("ctr", 0), plays)

    # ---- request handlers: (form, session, log entry) -> res

    def _init(self, form, session, entry):
        if any(k in form for k in ("lpm", "ohcd", "lBlocking")):
            self._merge_snapshot(form, entry)
        self.player["fb_id"] = form.get("fb_id", "")
        self.player["fb_name"] = form.get("fb_name", "")
        session = self._new_session()
        res = {k: copy.deepcopy(v) for k, v in self.player.items() if k not in SERVER_ONLY_KEYS}
        res.update(session)
        res["x_time"] = int(self.clock)
        return res

    def _ping(self, form, session, entry):
        if session is None:
            return {}
        session["x_sid"] = self._new_sid()
        return {"x_sid": session["x_sid"]}

    def _merge(self, form, session, entry):
        self._merge_snapshot(form, entry)
        return self._state_res()

    def _start_level(self, form, session, entry):
        self._level(form.get("country_id"), form.get("level_id"))
        known = {_db_id(b) for b in self.player.get("x_boosters", []) if b.get("cTy") == 1}
        unknown = [b for b in form.get("boosters[]", []) if b not in known]
        if unknown:
            raise Refusal(EX_BAD_PARAMS, f"unknown pre-level boosters {unknown}")
        return self._state_res()

    def _level_finished(self, form, session, entry):
        payload = unscramble(form.get("data"), session["encKey"] if session else None)
        entry["payload"] = payload
        level = self._checked_result(payload)
        stars = payload.get("stars[]", [0, 0, 0])
        points = _whole_number(payload["points"])
        progress = level.get("x_progress")
        best = progress is None or progress.get("pT", 0) < points
        if progress is None:
            level["x_progress"] = {"pT": points, "sT": list(stars),
                                   "ctr": 1 if _star_count(stars) else 0}
        else:
            if best:
                progress["pT"] = points
            progress["sT"] = _raise_stars(progress.get("sT"), stars)
            progress["ctr"] = progress.get("ctr", 0) + (1 if _star_count(stars) else 0)
        self._advance_last_unlocked()
        return self._state_res(lUL=self.player["lUL"], x_best_score=best)

    def _checked_result(self, payload):
        for key in ("country_id", "level_id", "points", "tip", "mobile"):
            if key not in payload:
                raise Refusal(EX_BAD_PAYLOAD, f"payload lacks {key}")
        if "stars" in payload:
            raise Refusal(EX_BAD_PAYLOAD, 'the stars list travels as "stars[]"')
        for key in ("points", "tip"):
            if _whole_number(payload[key]) is None or payload[key] < 0:
                raise Refusal(EX_BAD_PAYLOAD, f"{key} is not a whole number of at least 0")
        if payload["mobile"] not in (True, "true"):
            raise Refusal(EX_BAD_PAYLOAD, "mobile is not true")
        stars = payload.get("stars[]", [0, 0, 0])
        if not isinstance(stars, list) or len(stars) != 3 or any(
                _whole_number(s) not in (0, 1) for s in stars):
            raise Refusal(EX_BAD_PAYLOAD, "stars[] is not a list of three 0 or 1")
        try:
            return self._level(payload["country_id"], payload["level_id"])
        except Refusal as refusal:
            raise Refusal(EX_BAD_PAYLOAD, refusal.message)

    def _country_progress(self, form, session, entry):
        area_id = form.get("country_id")
        area = self.player.get("x_countries", {}).get(area_id)
        if not isinstance(area, dict):
            raise Refusal(EX_BAD_PARAMS, f"unknown area {area_id!r}")
        return self._state_res(levels=copy.deepcopy(area))

    def _leaderboards(self, form, session, entry):
        area_id, level_id = form.get("country_id"), form.get("level_id")
        level = self._level(area_id, level_id)
        rows = []
        for friend in self.player.get("x_friends", []):
            points = friend.get("levels", {}).get(area_id, {}).get(level_id)
            if points is not None:
                rows.append({"x_na": friend.get("fna", ""), "pT": points,
                             "x_ffbid": friend.get("ffbid", ""), "x_fid": friend.get("fid", ""),
                             "x_can_send": friend.get("x_can_send", []), "player": False})
        if "x_progress" in level:
            rows.append({"x_na": self.player.get("fb_name", ""),
                         "pT": level["x_progress"].get("pT", 0),
                         "x_ffbid": self.player.get("fb_id", ""),
                         "x_fid": f"user-{self.player.get('uid')}", "x_can_send": [],
                         "player": True})
        rows.sort(key=lambda r: -r["pT"])
        return rows

    def _buy(self, form, session, entry):
        item_id, kind = form.get("id"), form.get("type")
        gold = self.player.get("hC", 0)
        refused = {"hC": gold}
        if kind in ("booster", "shop_item"):
            catalogue = self.player.get("x_boosters" if kind == "booster" else "x_shop_items", [])
            item = next((i for i in catalogue if _db_id(i) == item_id), None)
            if item is None:
                raise Refusal(EX_BAD_PARAMS, f"unknown {kind} {item_id!r}", refused)
            if item.get("rC"):
                raise Refusal(EX_BAD_PARAMS, f"{item_id} is sold for real money", refused)
            price = _whole_number(item.get("hC")) or 0
        elif kind == "map_unblock":
            if item_id not in self.player.get("x_countries", {}):
                raise Refusal(EX_BAD_PARAMS, f"unknown area {item_id!r}", refused)
            price = int(self._setting("AREA_UNLOCK_COST"))
        else:
            raise Refusal(EX_BAD_PARAMS, f"unknown purchase type {kind!r}", refused)
        if price > gold:
            raise Refusal(EX_NOT_ENOUGH_GOLD, f"{item_id} costs {price} gold", refused)
        self.player["hC"] = gold - price
        if kind == "map_unblock":
            self._gate(item_id)["locked"] = 0
        return self._state_res()

    def _collect_chest(self, form, session, entry):
        chest_id = form.get("chest_id")
        for area in self.player.get("x_countries", {}).values():
            for chest in area.get("x_chests", []):
                if _db_id(chest) != chest_id:
                    continue
                if not chest.get("x_collected"):
                    chest["x_collected"] = True
                    gold = sum(_whole_number(r.get("v")) or 0 for r in chest.get("r", [])
                               if r.get("ty") == 3)
                    self.player["hC"] = self.player.get("hC", 0) + gold
                return {}
        raise Refusal(EX_BAD_PARAMS, f"unknown chest {chest_id!r}")

    def _order(self, form, session, entry):
        vendor, receipt = form.get("vendor"), form.get("receipt", "")
        signature = None
        try:
            if vendor == "android":
                wrapper = json.loads(receipt)
                if not (isinstance(wrapper, dict) and isinstance(wrapper.get("jsonData"), str)
                        and isinstance(wrapper.get("signature"), str)):
                    raise ValueError
                receipt, signature = wrapper["jsonData"], wrapper["signature"]
            elif vendor == "ios":
                receipt = base64.b64decode(receipt, validate=True).decode("utf-8")
            else:
                raise Refusal(EX_BAD_PARAMS, f"unknown vendor {vendor!r}")
        except ValueError:
            raise Refusal(EX_RECEIPT_REFUSED, f"unreadable {vendor} receipt")
        entry["payload"] = {"vendor": vendor, "receipt": receipt, "signature": signature}
        for accepted in self.receipts:
            if (not accepted["used"] and accepted["receipt"] == receipt
                    and accepted["vendor"] in (None, vendor)
                    and accepted["signature"] in (None, signature)):
                accepted["used"] = True
                self.player["hC"] = self.player.get("hC", 0) + accepted["hC"]
                return {"hC": self.player["hC"]}
        raise Refusal(EX_RECEIPT_REFUSED, "receipt not accepted (unknown or used)")

    def _notifications_count(self, form, session, entry):
        return {"nR": len(self.player.get("x_notifications", []))}

    def _notifications(self, form, session, entry):
        return copy.deepcopy(self.player.get("x_notifications", []))

    def _affect_notifications(self, form, session, entry):
        ids = form.get("accept[]", []) + form.get("accept_send[]", [])
        pending = self.player.get("x_notifications", [])
        kept = [n for n in pending if _db_id(n) not in ids]
        self.player["x_notifications"] = kept
        return {"x_accepted": len(pending) - len(kept)}

    def _send_notification(self, form, session, entry):
        friends = {f.get("fid") for f in self.player.get("x_friends", [])}
        if form.get("dst_user") not in friends:
            raise Refusal(EX_BAD_PARAMS, f"dst_user {form.get('dst_user')!r} is no friend")
        return {}

    def _gift_friends(self, form, session, entry):
        return [{"fid": f.get("fid"), "fna": f.get("fna"), "ffbid": f.get("ffbid")}
                for f in self.player.get("x_friends", [])]

    def _fb_gift_friends(self, form, session, entry):
        return copy.deepcopy(self.player.get("x_fb_friends", []))

    def _area_block_progress(self, form, session, entry):
        area_id = form.get("areaID")
        if area_id not in self.player.get("x_countries", {}):
            raise Refusal(EX_BAD_PARAMS, f"unknown area {area_id!r}")
        try:
            stamp = float(form.get("timestamp", "-1"))
        except ValueError:
            raise Refusal(EX_BAD_PARAMS, "timestamp is not a number")
        return copy.deepcopy(self._gate(area_id, stamp if stamp >= 0 else None))

    def _save_area_block_progress(self, form, session, entry):
        gates = _json_field(form, "lBlocking")
        if gates is not _MISSING:
            entry["payload"] = {"lBlocking": gates}
            self._merge_gates(_gate_records(gates))
        return {}

    def _save_player(self, form, session, entry):
        values = {key: _int_field(form, key) for key in ("e", "sC", "hC", "lL") if key in form}
        self.player.update(values)
        return {}

    def _unregister(self, form, session, entry):
        self.player = copy.deepcopy(self._start["player"])
        return {}

    def _stop_unlimited(self, form, session, entry):
        self.player["uEU"] = 0
        return {}

    HANDLERS = {
        "Init": _init, "Ping": _ping, "Merge": _merge, "StartLevel": _start_level,
        "LevelFinished": _level_finished, "GetCountryProgress": _country_progress,
        "Leaderboards": _leaderboards, "Buy": _buy, "CollectChest": _collect_chest,
        "Order": _order, "GetNotificationsCount": _notifications_count,
        "GetNotifications": _notifications, "AffectNotifications": _affect_notifications,
        "SendNotification": _send_notification, "GetGiftFriends": _gift_friends,
        "GetFBGiftFriends": _fb_gift_friends, "GetAreaBlockProgress": _area_block_progress,
        "SaveAreaBlockProgress": _save_area_block_progress, "SavePlayer": _save_player,
        "Unregister": _unregister, "TryStopUnlimitedEnergy": _stop_unlimited,
    }


# --------------------------------------------------------------------------
# HTTPS


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "qdTestServer"
    timeout = IDLE_TIMEOUT

    def log_message(self, *args):
        pass  # the request log is GET /_log; nothing of a request goes to the console

    def do_GET(self):
        self._dispatch("GET")

    def do_POST(self):
        self._dispatch("POST")

    def _dispatch(self, method):
        path, _, query = self.path.partition("?")
        body = self._read_body()
        if body is None:
            return
        game = self.server.game
        if path == API_PATH and method == "POST":
            with game.lock:
                reply, delay = game.request(method, query,
                                            self.headers.get("Content-Type", ""), body)
            if delay:
                time.sleep(delay)
            if reply is None:
                self._drop()
            else:
                # A reply on a kept-alive connection would let the client's
                # transport re-send a request whose connection is dropped
                # later, hiding the drop; so each API request gets a fresh
                # connection unless asked otherwise.
                self._send(200, reply, close=not self.server.keep_alive)
        elif path == "/_control" and method == "POST":
            try:
                with game.lock:
                    result = game.control(json.loads(body.decode("utf-8")))
            except (ValueError, TypeError, KeyError, OSError) as err:
                result = {"ok": False, "error": f"{type(err).__name__}: {err}"}
            self._send_json(200 if result["ok"] else 400, result)
        elif path in ("/_log", "/_state") and method == "GET":
            with game.lock:
                text = json.dumps(game.log if path == "/_log" else game.state(),
                                  ensure_ascii=False)
            self._send(200, text.encode("utf-8"))
        elif path == API_PATH:
            self._send_json(405, {"ok": False, "error": "the API takes POST"})
        else:
            self._send_json(404, {"ok": False, "error": "no such path"})

    def _read_body(self):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            self._send_json(411, {"ok": False, "error": "send a Content-Length"})
            self.close_connection = True
            return None
        try:
            length = int(self.headers.get("Content-Length", "0"))
        except ValueError:
            length = -1
        if length < 0 or length > MAX_BODY:
            self._send_json(413, {"ok": False, "error": "bad Content-Length"})
            self.close_connection = True
            return None
        return self.rfile.read(length)

    def _send_json(self, status, value):
        self._send(status, json.dumps(value, ensure_ascii=False).encode("utf-8"))

    def _send(self, status, body, close=False):
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        if close:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def _drop(self):
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


class TLSServer(ThreadingHTTPServer):
    """Each connection's TLS handshake runs in its own thread, so a client
    that stalls or refuses the certificate holds up nobody else."""
    daemon_threads = True

    def __init__(self, address, context, game, keep_alive=False):
        super().__init__(address, Handler)
        self.context = context
        self.game = game
        self.keep_alive = keep_alive

    def finish_request(self, request, client_address):
        request.settimeout(HANDSHAKE_TIMEOUT)
        try:
            connection = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return  # a refused certificate or a closed connection: nothing to answer
        try:
            self.RequestHandlerClass(connection, client_address, self)
        finally:
            connection.close()

    def handle_error(self, request, client_address):
        err = sys.exc_info()[1]
        if not isinstance(err, (ConnectionError, socket.timeout, ssl.SSLError)):
            print(f"qd_test_server: {type(err).__name__} while serving a request",
                  file=sys.stderr, flush=True)


# --------------------------------------------------------------------------
# Command line


def _json_arg(text):
    try:
        return json.loads(text)
    except ValueError:
        raise argparse.ArgumentTypeError("not JSON: " + text)


def parse_args(argv):
    p = argparse.ArgumentParser(description="HTTPS test server of the game's request API.")
    p.add_argument("--make-certs", metavar="DIR",
                   help="make the test certificates in DIR and exit")
    p.add_argument("--certs", metavar="DIR",
                   help="certificate directory (made when missing); clients trust DIR/ca.pem")
    p.add_argument("--untrusted", action="store_true",
                   help="serve the certificate of the CA that clients do not trust")
    p.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: a free one)")
    p.add_argument("--player", metavar="FILE", help="JSON laid over the default player")
    p.add_argument("--clock", type=float, default=DEFAULT_CLOCK,
                   help="server clock in seconds (it stands still unless set)")
    p.add_argument("--seed", type=int, default=1, help="seed of tokens and keys")
    p.add_argument("--fault", type=_json_arg, action="append", default=[], metavar="JSON",
                   help="a fault rule, as the control command \"fault\" takes it")
    p.add_argument("--accept-receipt", type=_json_arg, action="append", default=[],
                   metavar="JSON", help="an accepted receipt, as \"accept_receipt\" takes it")
    p.add_argument("--require-session", action="store_true",
                   help="refuse requests other than Init whose api_token names no session")
    p.add_argument("--keep-alive", action="store_true",
                   help="keep connections open after API replies (a dropped reply on a "
                        "reused connection may then be re-sent by the client's transport)")
    p.add_argument("--ignore-stdin", action="store_true",
                   help="keep running when standard input closes")
    args = p.parse_args(argv)
    if not args.make_certs and not args.certs:
        p.error("--certs DIR is needed to serve")
    return args


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    if args.make_certs:
        make_certs(args.make_certs)
        return 0
    make_certs(args.certs)
    paths = cert_paths(args.certs, "untrusted" if args.untrusted else "trusted")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(str(paths["cert"]), str(paths["key"]))
    try:
        player = load_player_file(args.player) if args.player else default_player()
        game = GameServer(player, clock=args.clock, seed=args.seed, faults=args.fault,
                          receipts=args.accept_receipt, require_session=args.require_session)
    except (OSError, ValueError) as err:
        print(f"qd_test_server: {err}", file=sys.stderr)
        return 2

    server = TLSServer(("127.0.0.1", args.port), context, game, keep_alive=args.keep_alive)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    if not args.ignore_stdin:
        def watch_stdin():
            # Reads the descriptor itself: a thread blocked in the buffered
            # reader would hold its lock and abort the interpreter at exit.
            try:
                while os.read(0, 4096):
                    pass
            except OSError:
                pass  # no standard input at all counts as closed
            stop.set()
        threading.Thread(target=watch_stdin, daemon=True).start()
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2},
                     daemon=True).start()
    print(f"READY https://127.0.0.1:{server.server_address[1]}{API_PATH}?", flush=True)
    while not stop.wait(0.5):
        pass
    server.shutdown()
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
