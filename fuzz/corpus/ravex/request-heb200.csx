<?xml version="1.0"?>
<root>
	<input>
		<profile>
			<ravex profName="heb200" DBPath="data/profil.bxw" folder="\HEB" _t="sss" />
		</profile>
	</input>
</root>
