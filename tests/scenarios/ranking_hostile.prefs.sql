CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value);
INSERT INTO prefs VALUES ('GlobalRankings', 'string', 'Lulu Bloom:900|junk|CocoChic:lots|Me:a:5|Me:77|Bella Rose:99999999999|');
INSERT INTO prefs VALUES ('TimeInit', 'string', 'Friday, 3 May 2024 17:00');
INSERT INTO prefs VALUES ('PlayerName', 'string', 'Me');
