<?xml version="1.0"?>
<root progname="KESU" modulename="G1" version="16.00">
	<info comment="Beispiel: Winkelstützwand, 3 m" owner="Ingenieurbüro Muster" creationdate="15.01.2026" lastuser="Muster" errors="0" materialgroup="0" norm="30" laendercode="0" lknorm="3" bModularisieren="1" bIsTemplate="0" DOZAreviv="0" progDesc="Stützwand" _t="ssssiiiiiiii" />
	<input nPage="1" freeText="" posDesc="Stützwand Zufahrt Achse A" dickeLinie="0" _t="issi">
		<vardef version="1.1" numOfEntries="6" bPageBreak="0" _t="dii">
			<entry idx="0" type="1" format="0" textHeight="0" digits="2" title="Vorbemerkungen" _t="iiiiis" />
			<entry idx="1" type="0" format="0" textHeight="0" digits="2" desc="Wandhöhe über Gelände" varName="hw" val="3" unit="m" bExported="1" _t="iiiiissdsi" />
			<entry idx="2" type="0" format="0" textHeight="0" digits="2" desc="Abstand der Verkehrslast" varName="a" val="1.5" unit="m" bExported="0" _t="iiiiissdsi">
				<val exp="hw/2" />
			</entry>
			<entry idx="3" type="2" format="0" textHeight="0" digits="2" desc="Einflusslänge" val="4.5" unit="m" _t="iiiiisds">
				<val exp="hw+a" />
			</entry>
			<entry idx="4" type="7" format="1" textHeight="0" digits="2" desc="Summe der Längen" varName="L" unit="m" val="9" bExported="1" _t="iiiiisssdi" />
			<entry idx="5" type="3" format="2" textHeight="0" digits="2" text="Alle Werte gelten je laufenden Meter Wand." _t="iiiiis" />
		</vardef>
		<lastUeberlagerung modus="3" lknorm="3" version="2" nachweisMitGammaInf="1" mitAlternativLasten="1" mitAlternativGruppen="0" schneeHoehe="0" psi2_kran="0.77" GInfFactor="1" _t="iiiiiiddd">
			<sicherheitsbeiwerte gamma_g_guenstig="1" gamma_g_unguenstig="1.35" gamma_q_guenstig="0" gamma_q_unguenstig="1.5" gamma_g_sup="1.1" gamma_g_inf="0.9" gamma_a="1" gamma_g_stb1="0.9" gamma_g_stb2="0.9" gamma_g_stb3="1" gamma_g_dst1="1.1" gamma_g_dst2="1.1" gamma_g_dst3="1" gamma_q_dst1="1.5" gamma_q_dst2="1.5" gamma_q_dst3="1" gamma_g_1="1.35" gamma_g_2="1.35" gamma_g_3="1" gamma_q_1="1.5" gamma_q_2="1.5" gamma_q_3="1" gamma_e0g_1="1.2" gamma_e0g_2="1.1" gamma_e0g_3="1" _t="ddddddddddddddddddddddddd">
				<kombinationsbeiwerte name="Kategorie A: Wohnflächen" psi0="0.7" psi1="0.5" psi2="0.3" _t="sddd" />
				<kombinationsbeiwerte name="Kategorie B: Büroflächen" psi0="0.7" psi1="0.5" psi2="0.3" _t="sddd" />
				<kombinationsbeiwerte name="Kategorie C: Versammlungsflächen" psi0="0.7" psi1="0.7" psi2="0.6" _t="sddd" />
				<kombinationsbeiwerte name="Kategorie D: Verkaufsflächen" psi0="0.7" psi1="0.7" psi2="0.6" _t="sddd" />
				<kombinationsbeiwerte name="Kategorie E: Lagerflächen" psi0="1" psi1="0.9" psi2="0.8" _t="sddd" />
				<kombinationsbeiwerte name="Kategorie F: Fahrzeuge bis 30 kN" psi0="0.7" psi1="0.7" psi2="0.6" _t="sddd" />
				<kombinationsbeiwerte name="Kategorie G: Fahrzeuge 30 bis 160 kN" psi0="0.7" psi1="0.5" psi2="0.3" _t="sddd" />
				<kombinationsbeiwerte name="Kategorie H: Dächer" psi0="0" psi1="0" psi2="0" _t="sddd" />
				<kombinationsbeiwerte name="Schnee, bis 1000 m ü. NN" psi0="0.5" psi1="0.2" psi2="0" _t="sddd" />
				<kombinationsbeiwerte name="Schnee, Finnland, Island, Norwegen, Schweden" psi0="0.7" psi1="0.5" psi2="0.2" _t="sddd" />
				<kombinationsbeiwerte name="Schnee, über 1000 m ü. NN" psi0="0.7" psi1="0.5" psi2="0.2" _t="sddd" />
				<kombinationsbeiwerte name="Windlasten" psi0="0.6" psi1="0.2" psi2="0" _t="sddd" />
				<kombinationsbeiwerte name="Temperatur (nicht Brand)" psi0="0.6" psi1="0.5" psi2="0" _t="sddd" />
				<kombinationsbeiwerte name="Kranlasten" psi0="1" psi1="0.9" psi2="0.77" _t="sddd" />
				<kombinationsbeiwerte name="Sonstige veränderliche Einwirkungen" psi0="0.8" psi1="0.7" psi2="0.5" _t="sddd" />
				<kombinationsbeiwerte name="Baugrundsetzungen" psi0="1" psi1="1" psi2="1" _t="sddd" />
				<kombinationsbeiwerte name="Sonstige Einwirkungen" psi0="0.8" psi1="0.7" psi2="0.5" _t="sddd" />
			</sicherheitsbeiwerte>
			<lastfaelle>
				<lastfall lf="1" einw="1" _t="ii" />
				<lastfall lf="2" einw="2" _t="ii" />
			</lastfaelle>
			<einwirkungen>
				<einwirkung einw="1" title="1: ständig" lastfaelle="1 " indexGruppe="0" indexGruppeHHHH="0" indexKategorie="0" indexKLED="0" einwNichtAufteilen="0" lastfallMax="0" lastfallMin="0" alternativgruppe="0" desc="1: ständige Einwirkung" readonly="0" maxmin="0" indexLuda="0" _t="issiiiiiiiisiii" />
				<einwirkung einw="2" title="2: veränderlich" lastfaelle="2 " indexGruppe="1" indexGruppeHHHH="1" indexKategorie="0" indexKLED="2" einwNichtAufteilen="0" lastfallMax="0" lastfallMin="0" alternativgruppe="0" desc="2: Kategorie A: Wohnflächen" readonly="0" maxmin="0" indexLuda="0" _t="issiiiiiiiisiii" />
			</einwirkungen>
			<results>
				<result art="GZT ständig/vorübergehend" regel="1.35*(1)" regelUser="1.35*(1)" />
				<result art="GZT ständig/vorübergehend" regel="1.35*(1) + 1.50*(2)" regelUser="1.35*(1) + 1.50*(2)" />
				<result art="GZT ständig/vorübergehend" regel="1.00*(1)" regelUser="1.00*(1)" />
				<result art="GZT ständig/vorübergehend" regel="1.00*(1) + 1.50*(2)" regelUser="1.00*(1) + 1.50*(2)" />
				<result art="GZG quasi-ständig" regel="1.00*(1)" regelUser="1.00*(1)" />
				<result art="GZG quasi-ständig" regel="1.00*(1) + 0.30*(2)" regelUser="1.00*(1) + 0.30*(2)" />
				<result art="GEO-3 BS-P" regel="1.00*(1)" regelUser="1.00*(1)" />
				<result art="GEO-3 BS-P" regel="1.00*(1) + 1.30*(2)" regelUser="1.00*(1) + 1.30*(2)" />
				<result art="EQU BS-P" regel="1.10*(1)" regelUser="1.10*(1)" />
				<result art="EQU BS-P" regel="1.10*(1) + 1.50*(2)" regelUser="1.10*(1) + 1.50*(2)" />
				<result art="EQU BS-P" regel="0.90*(1)" regelUser="0.90*(1)" />
				<result art="EQU BS-P" regel="0.90*(1) + 1.50*(2)" regelUser="0.90*(1) + 1.50*(2)" />
				<result art="STR/GEO-2 BS-P" regel="1.35*(1)" regelUser="1.35*(1)" />
				<result art="STR/GEO-2 BS-P" regel="1.35*(1) + 1.50*(2)" regelUser="1.35*(1) + 1.50*(2)" />
				<result art="STR/GEO-2 BS-P" regel="1.00*(1)" regelUser="1.00*(1)" />
				<result art="STR/GEO-2 BS-P" regel="1.00*(1) + 1.50*(2)" regelUser="1.00*(1) + 1.50*(2)" />
			</results>
		</lastUeberlagerung>
		<annotations var="" steu="" geom="" bome="" bowa="" last="" resu="" />
		<steu berart="0" lastfall="0" bLastfall3="0" bemassung2d="1" bemassung3d="1" lasten2d="1" lasten3d="1" hlasten2d="1" hlasten3d="1" vlasten2d="1" vlasten3d="1" zlasten2d="1" zlasten3d="1" auflager2d="1" auflager3d="1" schriftgrad2d="1" schriftgrad3d="1" skizze2d="1" skizze3d="1" skizze2d_datei="" skizze3d_datei="" erdreich2d="1" erdreich3d="1" grundwasser2d="1" grundwasser3d="1" schichten2d="1" schichten3d="1" koecherloch2d="1" koecherloch3d="1" querschnittsverst2d="1" querschnittsverst3d="1" fundtransparent2d="1" fundtransparent3d="1" ausgabesw="0" skizzeresult_geom="1" skizzeresult_bome="1" skizzeresult_bewe="1" skizzeresult_stue="1" skizzeresult_gebr="1" skizzeresult_stand="1" skizzeresult_beme="1" skizzeresult_spann_kopf="1" skizzeresult_spann_fuss="1" skizzeresult_spann_mitte="1" skizzeresult_schub_kopf="1" skizzeresult_schub_fuss="1" skizzeresult_schub_mitte="1" skizzeresult_druck_kopf="1" skizzeresult_druck_fuss="1" skizzeresult_druck_mitte="1" skizzeresult_druck_zusatz="1" skizzeresult_norm="1" skizzeresult_auflast="1" nwstand="0" erhstand="0" nwwand="0" erhwand="0" kumlag="0" _t="iiiiiiiiiiiiiiiddiissiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiididi" />
		<ausg systemundbelastung="1" exposition="1" schnittgroessen_boden="0" bodenmechanischenachweise="1" gleiten_wand="0" schnittgroessen_wand="0" wandbemessung="1" rissewand="1" fundamentbemessung="1" rissefund="1" alle_lastfaelle="0" relevante_lastfaelle="1" listing_system="0" listing_erddruck_boden="0" listing_erddruck_wand="0" listing_erdwiderstand="0" listing_wasserdruck="0" listing_bodenpressung="0" vorgabe="0" _t="iiiiiiiiiiiiiiiiiii">
			<user systemundbelastung="1" exposition="1" schnittgroessen_boden="0" bodenmechanischenachweise="1" gleiten_wand="0" schnittgroessen_wand="0" wandbemessung="1" rissewand="1" fundamentbemessung="1" rissefund="1" alle_lastfaelle="0" relevante_lastfaelle="1" listing_system="0" listing_erddruck_boden="0" listing_erddruck_wand="0" listing_erdwiderstand="0" listing_wasserdruck="0" listing_bodenpressung="0" vorgabe="0" _t="iiiiiiiiiiiiiiiiiii" />
		</ausg>
		<mate>
			<beton_fundament kategorie="Beton" gruppe="Normalbeton" spez="C25/30" din="EC2 NA (DE)">
				<objekt Name="C25/30">
					<Eigenschaft Kurzname="fck" Wert01="25" Formel="" Einheit="N/mm²" Name="Charakteristische Zylinderdruckfestigkeit" />
					<Eigenschaft Kurzname="fcm" Wert01="33" Formel="fck+8" Einheit="N/mm²" Name="Mittelwert der Zylinderdruckfestigkeit" />
					<Eigenschaft Kurzname="fctm" Wert01="2.56496" Formel="0.30*fck^(2/3)" Einheit="N/mm²" Name="Mittelwert der zentrischen Zugfestigkeit" />
					<Eigenschaft Kurzname="Ecm" Wert01="31475.8" Formel="22000*(fcm/10)^0.3" Einheit="N/mm²" Name="Elastizitätsmodul (Sekante)" />
					<Eigenschaft Kurzname="gamma" Wert01="25" Formel="" Einheit="kN/m³" Name="Wichte" />
				</objekt>
			</beton_fundament>
			<beton_wand kategorie="Beton" gruppe="Normalbeton" spez="C30/37" din="EC2 NA (DE)">
				<objekt Name="C30/37">
					<Eigenschaft Kurzname="fck" Wert01="30" Formel="" Einheit="N/mm²" Name="Charakteristische Zylinderdruckfestigkeit" />
					<Eigenschaft Kurzname="fcm" Wert01="38" Formel="fck+8" Einheit="N/mm²" Name="Mittelwert der Zylinderdruckfestigkeit" />
					<Eigenschaft Kurzname="fctm" Wert01="2.89647" Formel="0.30*fck^(2/3)" Einheit="N/mm²" Name="Mittelwert der zentrischen Zugfestigkeit" />
					<Eigenschaft Kurzname="Ecm" Wert01="32836.6" Formel="22000*(fcm/10)^0.3" Einheit="N/mm²" Name="Elastizitätsmodul (Sekante)" />
					<Eigenschaft Kurzname="gamma" Wert01="25" Formel="" Einheit="kN/m³" Name="Wichte" />
				</objekt>
			</beton_wand>
			<betonstahl_fundament kategorie="Stahl" gruppe="Betonstahl" spez="B500B" din="EC2 NA (DE)">
				<objekt Name="B500B">
					<Eigenschaft Kurzname="fyk" Wert01="500" Formel="" Einheit="N/mm²" Name="Charakteristische Streckgrenze" />
					<Eigenschaft Kurzname="Es" Wert01="200000" Formel="" Einheit="N/mm²" Name="Elastizitätsmodul" />
					<Eigenschaft Kurzname="gamma" Wert01="78.5" Formel="" Einheit="kN/m³" Name="Wichte" />
				</objekt>
			</betonstahl_fundament>
			<betonstahl_wand kategorie="Stahl" gruppe="Betonstahl" spez="B500B" din="EC2 NA (DE)">
				<objekt Name="B500B">
					<Eigenschaft Kurzname="fyk" Wert01="500" Formel="" Einheit="N/mm²" Name="Charakteristische Streckgrenze" />
					<Eigenschaft Kurzname="Es" Wert01="200000" Formel="" Einheit="N/mm²" Name="Elastizitätsmodul" />
					<Eigenschaft Kurzname="gamma" Wert01="78.5" Formel="" Einheit="kN/m³" Name="Wichte" />
				</objekt>
			</betonstahl_wand>
		</mate>
		<geom wand_hw="3" wand_dwo="25" wand_dwu="30" wand_spezgew="25" fund_dv="40" fund_bv="1" fund_ibv="0" fund_dm="40" fund_bm="0.3" fund_dh="40" fund_bh="2.5" fund_ibh="0" fund_sohlneigung="0" fund_dab="5" fund_spezgew="25" gela_neigung="0" mitberme="0" berme_kurz="" berme_bez="" berme_abstand="0" berme_dicke="0" berme_neigung="0" berme_gamma="0" wand_neig="0" gab_neig="0" gab_my="0" _t="ddddddiddddiddddissddddddd" />
		<beme bedfu="6" bedfo="6" bedwtal="5" bedwberg="5" vonl="0" bisl="0" vonb="0" bisb="0" _t="dddddddd" />
		<bome nachweisart="1" dinart="20" gleitsicherheit="1" miterdwiderstand_gleit="0" miterdwiderstand_kipp="0" miterdwiderstand_grund="0" miterdwiderstand_beme="0" erdwiderstandprozent_gleit="50" erdwiderstandprozent_kipp="50" erdwiderstandprozent_grund="50" erdwiderstandprozent_beme="50" boden="1" erhoehung="0" abminderung="0" bodenart="1" steifezahl="40" faktor="1" sigma00="280" sigma01="340" sigma02="390" sigma03="400" sigma04="400" sigma05="400" sigma10="280" sigma11="340" sigma12="390" sigma13="400" erdhoehe="0" spezg="0" einbindetiefe="0.8" tiefegrundwasser="2" tg="2" tgv="2.8" tgh="2" sohlreibung="0.52" spezu="0" phiu="0" deltau="0" cohu="0" speze="0" phie="0" deltae="0" cohe="0" bodenart1054="0" bodenzustand1054="0" mitverd="0" geraet="0" bp="0" eg="0" zk="0" _t="iiiiiiiddddiiiiddddddddddddddddddddddddddddiiiiddd" />
		<last>
			<gruppe lf="1" art="1" bez="Auflast Pflaster" h="0" v="2.5" x="0" y="0" b="0" seite="1" m="0" _t="iisdddddid" />
			<gruppe lf="2" art="1" bez="Verkehrslast" h="0" v="10" x="0" y="0" b="0" seite="1" m="0" _t="iisdddddid" />
		</last>
		<bowa tiefe_tal="2.6" kurz="SE" bez="Sand, mitteldicht" gamma_tal="18" gamma_tal_feucht="10" phi_tal="32.5" delta_tal="0" delta_phi_tal="0" coh_tal="0" in_grad="1" _t="dssddddidi">
			<bowagruppe nr="1" kurz="SE" bez="Sand, mitteldicht" sd="1.2" gamma="18" gamma_feucht="10" phi="32.5" delta="21.7" delta_phi="2" coh="0" wdu="27" deltax="0" _t="issdddddiddd" />
			<bowagruppe nr="2" kurz="UL" bez="Schluff, steif" sd="2.5" gamma="19" gamma_feucht="9" phi="27.5" delta="18.3" delta_phi="2" coh="5" wdu="30" deltax="0" _t="issdddddiddd" />
		</bowa>
		<teil gep1="1.35" gep2="1.2" gep3="1.1" ggr1="1.4" ggr2="1.3" ggr3="1.2" ggl1="1.1" ggl2="1.1" ggl3="1.1" _t="ddddddddd" />
		<expositionsklassen>
			<wand beton="C25/30" cnom="4.6" riss="0.3" _t="sdd">
				<expositionsKlassen X0="0" XC="4" XD="0" XS="0" XF="1" XA="0" W="0" X0_String="X0 - irrelevant" XC_String="XC4 - Wechselnd nass und trocken" XD_String="XD  - irrelevant" XS_String="XS  - irrelevant" XF_String="XF1 - Mäßige Wassersättigung ohne Taumittel" XA_String="XA  - irrelevant" W_String="W  - irrelevant" _t="iiiiiii" />
			</wand>
			<fund beton="C16/20" cnom="4.2" riss="0.3" _t="sdd">
				<expositionsKlassen X0="0" XC="2" XD="0" XS="0" XF="0" XA="0" W="0" X0_String="X0 - irrelevant" XC_String="XC2 - Nass, selten trocken" XD_String="XD  - irrelevant" XS_String="XS  - irrelevant" XF_String="XF  - irrelevant" XA_String="XA  - irrelevant" W_String="W  - irrelevant" _t="iiiiiii" />
			</fund>
		</expositionsklassen>
		<rissenachweis>
			<wand last="1" zwang="0" rissweite="0" stabbuendel="0" stabdurchmessergeschaetzt="12" fcteff="3" kc="0" hydratation="0" _t="iiiiddii" />
			<fund last="1" zwang="0" rissweite="0" stabbuendel="0" stabdurchmessergeschaetzt="14" fcteff="3" kc="0" hydratation="0" _t="iiiiddii" />
		</rissenachweis>
	</input>
	<exports>
		<value desc="Wandhöhe über Gelände" varName="hw" val="3" unit="m" _t="ssds" />
		<value desc="Summe der Längen" varName="L" val="9" unit="m" _t="ssds" />
	</exports>
</root>
