CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value);
INSERT INTO prefs VALUES ('dressesUnlocked', 'string', '0;2 x5');
