#!/usr/bin/env python3
"""Writes the readers' seed corpus: real replies of the reference service.

Starts the built service on a fresh database, makes one of each record
through its calls and keeps the replies the app reads. Run once, by hand:
    tests/fuzz/make-corpus.py build/service/nilar-service tests/fuzz/corpus
"""
import json
import os
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request


def main():
    service, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp()
    proc = subprocess.Popen([service, "--db", os.path.join(work, "db.sqlite"), "--port", "0"],
                            stdout=subprocess.PIPE, text=True)
    try:
        port = None
        while port is None:
            parts = proc.stdout.readline().split()
            if parts[:1] == ["NILAR_SERVICE_LISTENING"]:
                port = parts[1]
        base = f"http://127.0.0.1:{port}/ac/"
        token = None

        def call(method, path, body=None, save=None, form=False):
            if form:
                # The calls that may carry a photo take a multipart form.
                boundary = "nilar-corpus-boundary"
                parts = []
                for key, value in body.items():
                    text = json.dumps(value, ensure_ascii=False) if isinstance(value, list) else str(value)
                    parts.append(f'--{boundary}\r\nContent-Disposition: form-data; name="{key}"\r\n\r\n'
                                 f'{text}\r\n')
                data = ("".join(parts) + f"--{boundary}--\r\n").encode()
                content_type = f"multipart/form-data; boundary={boundary}"
            else:
                data = json.dumps(body).encode() if body is not None else None
                content_type = "application/json"
            request = urllib.request.Request(base + path, data=data, method=method)
            request.add_header("Content-Type", content_type)
            if token:
                request.add_header("Authorization", "Bearer " + token)
            try:
                with urllib.request.urlopen(request) as reply:
                    raw = reply.read()
            except urllib.error.HTTPError as error:
                sys.exit(f"{method} {path}: {error.code} {error.read().decode()}")
            if save:
                with open(os.path.join(out, save + ".json"), "wb") as f:
                    f.write(raw)
            return json.loads(raw)

        phone = "09121234567"
        call("POST", "users/signup", {"name": "علی رضایی", "phoneNumber": phone,
                                      "password": "secret123", "gateWay": "Direct"})
        code = None
        while code is None:
            parts = proc.stdout.readline().split()
            if parts[:2] == ["NILAR_VERIFY_CODE", phone]:
                code = parts[2]
        token = call("POST", "users/verifyCode", {"phoneNumber": phone, "verifyCode": code},
                     save="verify-reply")["token"]

        book = call("POST", "book", {"name": "دفتر اصلی", "description": "فروشگاه",
                                     "currency": "تومان"}, save="book")
        party = call("POST", "accountParty", {"name": "حسن", "bookId": book["id"],
                                              "phoneNumber": "09350000000"}, save="party")
        commodity = call("POST", "commodity", {"name": "برنج", "unit": "کیلو", "amount": 12.5,
                                               "sellPrice": 150000, "buyPrice": 120000},
                         save="commodity")
        bank = call("POST", "bank", {"name": "ملت", "balance": 5000000, "description": "جاری"},
                    save="bank")
        call("POST", "book/transaction", {"accountParty": party["id"], "book": book["id"],
                                          "ioType": "in", "cost": 250000,
                                          "date": "2024-03-20T07:10:00.000",
                                          "description": "نقد", "bank": bank["id"]},
             save="entry", form=True)
        call("POST", "book/transaction", {"accountParty": party["id"], "book": book["id"],
                                          "ioType": "out", "cost": 300000,
                                          "date": "2024-03-21T18:45:30.250+03:30",
                                          "commodities": [{"id": commodity["id"], "amount": 2,
                                                           "price": 150000}]},
             save="invoice", form=True)
        call("POST", "accountParty/note", {"text": "تسویه تا آخر ماه", "accountParty": party["id"],
                                           "date": "2024-03-22T09:00:00.000"}, save="note")
        call("POST", "warehouse/io", {"amount": 3.25, "price": 118000, "type": "in",
                                      "commodity": commodity["id"], "description": "خرید"},
             save="movement")
        call("POST", "bank/transaction", {"bank": bank["id"], "ioType": "out", "cost": 70000,
                                          "date": "2024-03-23T12:00:00.000"}, save="bank-transaction",
             form=True)

        call("GET", "users", save="user")
        call("GET", f"book/ap?id={book['id']}", save="parties")
        call("GET", f"book/transactions?id={book['id']}", save="entries")
        call("GET", "accountParty/transactions", {"accountParty": party["id"], "book": book["id"]},
             save="party-entries")
        call("GET", f"accountParty/note?id={party['id']}", save="notes")
        call("GET", "bank", save="banks")
        call("GET", f"bank/transactions?id={bank['id']}", save="bank-transactions")
        call("GET", f"warehouse/io?id={commodity['id']}", save="movements")
    finally:
        proc.terminate()
        proc.wait()


if __name__ == "__main__":
    main()
