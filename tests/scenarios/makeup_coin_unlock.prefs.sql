CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value);
INSERT INTO prefs VALUES ('CurrentCoins', 'int', 50);
